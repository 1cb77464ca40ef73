// SPDX-License-Identifier: GPL-3.0-or-later
#include "chinesefont.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace kolmira::stages {

namespace {

QMutex &store_mutex()
{
    static QMutex mutex;
    return mutex;
}

QStringList &current_families()
{
    static QStringList families = chart_fallback_families;
    return families;
}

// Registering a 20 MB font collection costs tens of milliseconds and adds the
// same faces again, so each file is registered once per process and the
// families it gave are remembered. A file that gave none is tried again next
// time: it may have been replaced by a good one.
QStringList register_font_file(const QString &path)
{
    static QHash<QString, QStringList> registered;
    const auto known = registered.constFind(path);
    if (known != registered.constEnd())
        return *known;
    QStringList families;
    const int id = QFontDatabase::addApplicationFont(path);
    if (id >= 0)
        families = QFontDatabase::applicationFontFamilies(id);
    if (!families.isEmpty())
        registered.insert(path, families);
    return families;
}

// The first Simplified Chinese family the file gave ("Noto Sans CJK SC" of the
// collection, "Source Han Sans SC" of a single face), else its first family.
QString chinese_family(const QStringList &families)
{
    for (const QString &family : families) {
        if (family.endsWith(QLatin1String(" SC")))
            return family;
    }
    return families.isEmpty() ? QString() : families.first();
}

} // namespace

QString chart_font_path(const QString &programDir)
{
    return QDir::toNativeSeparators(programDir + QLatin1String("/fonts/") + chart_font_file);
}

bool setup_chinese_font()
{
    return setup_chinese_font(QCoreApplication::applicationDirPath());
}

bool setup_chinese_font(const QString &programDir)
{
    const QFileInfo file(QDir::fromNativeSeparators(chart_font_path(programDir)));
    QMutexLocker lock(&store_mutex());
    QString family;
    if (file.isFile())
        family = chinese_family(register_font_file(file.absoluteFilePath()));
    if (family.isEmpty()) {
        current_families() = chart_fallback_families;
        return false;
    }
    current_families() = QStringList{family} + chart_fallback_families;
    return true;
}

QStringList chart_font_families()
{
    QMutexLocker lock(&store_mutex());
    return current_families();
}

QFont chart_font(qreal pointSize, bool bold)
{
    QFont font;
    font.setFamilies(chart_font_families());
    if (pointSize > 0)
        font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

} // namespace kolmira::stages
