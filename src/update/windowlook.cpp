// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowlook.h"

#include "updatelog.h"

#include "common/log.h"

#include "UI/fonts.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <climits>

namespace kolmira::update {

namespace {

// Half of value, rounded toward minus infinity (C++ division rounds toward
// zero), as an int.
int floorHalf(qint64 value)
{
    // For -5 this gives -((5 + 1) / 2) = -3, where plain division would give -2; for -4 it gives
    // -(5 / 2) = -2.
    const qint64 half = value >= 0 ? value / 2 : -((-value + 1) / 2);
    return int(std::clamp<qint64>(half, INT_MIN, INT_MAX));
}

} // namespace

FontFamilies windowFontFamilies()
{
    const auto regular = ui::load_fonts(QStringLiteral("r"));
    const auto bold = ui::load_fonts(QStringLiteral("b"));
    // Both no name and an empty name fall back to formFontFamily, separately for each weight.
    const auto family = [](const std::optional<QString> &name) {
        return name && !name->isEmpty() ? *name : ui::formFontFamily;
    };
    return {family(regular), family(bold)};
}

QPoint centre_pos(const QRect &screen, const QSize &window)
{
    // Widened before the subtraction so that extreme sizes cannot overflow an int. A 631 x 542
    // window on a 1920 x 1080 screen at (0, 0) goes to (644, 269).
    const qint64 dx = qint64(screen.width()) - window.width();
    const qint64 dy = qint64(screen.height()) - window.height();
    return {int(std::clamp<qint64>(screen.left() + qint64(floorHalf(dx)), INT_MIN, INT_MAX)),
            int(std::clamp<qint64>(screen.top() + qint64(floorHalf(dy)), INT_MIN, INT_MAX))};
}

void centreOnPrimaryScreen(QWidget *window)
{
    if (!QGuiApplication::instance() || !window)
        return;
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen) {
        logger().error(QStringLiteral("设置窗口位置失败: 没有主屏幕"));
        return;
    }
    // size() leaves out the window frame and is read now, so the window must have its final size
    // before this call.
    window->move(centre_pos(screen->geometry(), window->size()));
}

QString cssString(const QString &family)
{
    QString escaped;
    escaped.reserve(family.size() + 2);
    escaped += QLatin1Char('"');
    for (const QChar c : family) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    escaped += QLatin1Char('"');
    return escaped;
}

QString capText(const QString &text, qsizetype maxChars)
{
    if (maxChars < 0 || text.size() <= maxChars)
        return text;
    // The limit counts UTF-16 units. If the last unit kept is the first half of a pair, it is
    // dropped too, so the result holds at most maxChars units plus the ellipsis.
    qsizetype cut = maxChars;
    if (cut > 0 && text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut) + QChar(0x2026);
}

} // namespace kolmira::update
