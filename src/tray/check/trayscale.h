// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet scale of the tray layout. The tray is drawn at full size in
// millimetres and reduced to its sheet; the factor is the first of the list
// at which 1.25 D (the tray with its dimensions) takes 15 % to 60 % of the
// sheet's reference length. Everything here is inline: the template
// generator and its tests take the factors and the choice from this header
// without linking the tray module.
#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace kolmira::tray {

// The factors tried, smallest (largest drawing) first. The template has one
// dimension style "tb1-<factor>" per factor.
inline const QList<int> &trayScaleFactors()
{
    static const QList<int> factors = {2, 4, 5, 6, 8, 10, 15, 20, 30, 40, 50, 60, 70};
    return factors;
}

// The factor taken when none of the list fits the band. It is in the list,
// and it is not the last one tried.
inline constexpr int fallbackScaleFactor = 50;

// The reference length of a sheet in sheet millimetres: "A1" 821, "A2" 580,
// "A3" 410, "A4" 280; nothing for any other name (letter case counts).
inline std::optional<double> sheetReferenceLength(const QString &sheetsize)
{
    if (sheetsize == QLatin1String("A1"))
        return 821.0;
    if (sheetsize == QLatin1String("A2"))
        return 580.0;
    if (sheetsize == QLatin1String("A3"))
        return 410.0;
    if (sheetsize == QLatin1String("A4"))
        return 280.0;
    return std::nullopt;
}

// The first factor whose ratio l_total / factor / reference length lies in
// [0.15, 0.6], else 50; nothing for a sheet name not in the table.
inline std::optional<int> tb_choose_scfactor(const QString &sheetsize, double l_total)
{
    const std::optional<double> len_sheet = sheetReferenceLength(sheetsize);
    if (!len_sheet)
        return std::nullopt;
    for (int factor : trayScaleFactors()) {
        const double ratio = l_total / factor / *len_sheet;
        if (ratio >= 0.15 && ratio <= 0.6)
            return factor;
    }
    return fallbackScaleFactor;
}

// The template's dimension style of a factor: "tb1-" + factor ("tb1-8").
inline QString dimensionStyleName(int SCfactor)
{
    return QStringLiteral("tb1-") + QString::number(SCfactor);
}

// The text height of the dimensions on a sheet, in sheet millimetres: "A1" 6,
// "A2" 4, "A3" 3, "A4" 2.5, any other name 4. No text of a sheet is under
// 2.5 mm: a smaller figure does not read in print.
inline double tb_choose_text_height(const QString &sheetsize)
{
    if (sheetsize == QLatin1String("A1"))
        return 6.0;
    if (sheetsize == QLatin1String("A3"))
        return 3.0;
    if (sheetsize == QLatin1String("A4"))
        return 2.5;
    return 4.0;
}

} // namespace kolmira::tray
