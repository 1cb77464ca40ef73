// SPDX-License-Identifier: GPL-3.0-or-later
#include "fonts.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>

#include <mutex>

namespace kolmira::ui {

namespace {

// Registers font files through a process-wide cache, picks a family from what they gave and maps
// the form family onto it. set_font calls load_fonts, which registers both files, chooses by mode
// and hands the result to standForFormFamily. The cache and the flag share one mutex that is not
// recursive: registerFontFile and standForFormFamily each lock it themselves, so neither may be
// called with it held.
struct Registry
{
    std::mutex mutex;
    QHash<QString, QStringList> families; // file (canonical path) -> its families
    // Whether "Source Han Sans SC" stands for a bundled family yet.
    bool formFamilyBundled = false;
};

Registry &registry()
{
    static Registry r;
    return r;
}

} // namespace

QStringList registerFontFile(const QString &path)
{
    const QFileInfo file(path);
    const QString key = file.canonicalFilePath(); // empty when the file is missing
    if (key.isEmpty() || !file.isFile())
        return {};
    Registry &r = registry();
    // Held across the registration as well, so two threads asking for the same new file cannot
    // both add it.
    std::lock_guard lock(r.mutex);
    if (const auto known = r.families.constFind(key); known != r.families.constEnd())
        return *known;
    QStringList families;
    const int id = QFontDatabase::addApplicationFont(key);
    if (id >= 0)
        families = QFontDatabase::applicationFontFamilies(id);
    // A file that gave no family is stored too, as an empty list, and is not tried again in this
    // process.
    r.families.insert(key, families);
    return families;
}

std::optional<QString> preferredFamily(const QStringList &families)
{
    if (families.isEmpty())
        return std::nullopt;
    for (const QString &family : families) {
        if (family.endsWith(QLatin1String(" SC")) || family.contains(QLatin1String("Sans SC")))
            return family;
    }
    return families.first();
}

std::optional<QString> load_fonts(const QString &mode)
{
    const QStringList regular = registerFontFile(regularFontPath);
    const QStringList bold = registerFontFile(boldFontPath);

    std::optional<QString> family;
    if (mode == QLatin1String("r") || mode == QLatin1String("R"))
        family = preferredFamily(regular);
    else if (mode == QLatin1String("b") || mode == QLatin1String("B"))
        family = preferredFamily(bold);
    // A known mode passes its result on even when empty, which lets the default family stand in;
    // any other mode leaves the substitution alone.
    if (mode.compare(QLatin1String("r"), Qt::CaseInsensitive) == 0
        || mode.compare(QLatin1String("b"), Qt::CaseInsensitive) == 0)
        standForFormFamily(family);
    return family;
}

QString defaultFamily()
{
    return QFontInfo(QGuiApplication::font()).family();
}

void standForFormFamily(const std::optional<QString> &bundled)
{
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    if (bundled) {
        // The default family stood in while the files were missing.
        if (!r.formFamilyBundled)
            QFont::removeSubstitutions(formFontFamily);
        r.formFamilyBundled = true;
        QFont::insertSubstitution(formFontFamily, *bundled);
    } else if (!r.formFamilyBundled) {
        // insertSubstitution appends to the list, so an earlier default is cleared first or it
        // would keep precedence over the new one.
        QFont::removeSubstitutions(formFontFamily);
        QFont::insertSubstitution(formFontFamily, defaultFamily());
    }
}

bool set_font(QApplication &app)
{
    const std::optional<QString> family = load_fonts(QStringLiteral("b"));
    if (!family)
        return false;
    QFont font(*family);
    font.setPointSize(9);
    app.setFont(font);
    return true;
}

} // namespace kolmira::ui
