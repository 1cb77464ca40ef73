// SPDX-License-Identifier: GPL-3.0-or-later
#include "chinesefont.h"

#include "UI/fonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

namespace kolmira::stages {

namespace {

// Keeps the process-wide list of chart font families behind a mutex. setup_chinese_font replaces
// the list, chartFontFamilies hands out a copy, and chartFont builds a font from that copy, so
// fonts made before a setup keep the older families.
QMutex &storeMutex()
{
    static QMutex mutex;
    return mutex;
}

QStringList &currentFamilies()
{
    static QStringList families = chartFallbackFamilies;
    return families;
}

} // namespace

QString chartFontPath(const QString &programDir)
{
    return QDir::toNativeSeparators(programDir + QLatin1String("/fonts/") + chartFontFile);
}

bool setup_chinese_font()
{
    return setup_chinese_font(QCoreApplication::applicationDirPath());
}

bool setup_chinese_font(const QString &programDir)
{
    const QFileInfo file(QDir::fromNativeSeparators(chartFontPath(programDir)));
    // Held through registration and the update, so concurrent setups cannot interleave.
    QMutexLocker lock(&storeMutex());
    std::optional<QString> family;
    if (file.isFile())
        family = ui::preferredFamily(ui::registerFontFile(file.absoluteFilePath()));
    // Also resets the list after an earlier success, so a failed call leaves no stale family at
    // its head.
    if (!family) {
        currentFamilies() = chartFallbackFamilies;
        return false;
    }
    currentFamilies() = QStringList{*family} + chartFallbackFamilies;
    return true;
}

QStringList chartFontFamilies()
{
    QMutexLocker lock(&storeMutex());
    return currentFamilies();
}

QFont chartFont(qreal pointSize, bool bold)
{
    QFont font;
    font.setFamilies(chartFontFamilies());
    // Zero or a negative size keeps the default font's size, as Qt accepts only positive ones.
    if (pointSize > 0)
        font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

} // namespace kolmira::stages
