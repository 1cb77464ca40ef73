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
    std::optional<QString> family;
    if (file.isFile())
        family = ui::preferredFamily(ui::registerFontFile(file.absoluteFilePath()));
    if (!family) {
        current_families() = chart_fallback_families;
        return false;
    }
    current_families() = QStringList{*family} + chart_fallback_families;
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
