// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet scale of the condition diagram. The column is drawn at full size
// in millimetres and reduced to its sheet at the end; the factor is chosen so
// that the whole column (skirt foot to the top of the upper head) takes half
// to four fifths of the sheet's reference length.
#pragma once

#include <QList>
#include <QString>

#include <algorithm>
#include <optional>

namespace kolmira::condition {

// The factors tried, smallest (largest drawing) first. The template has one
// dimension style per factor, so its generator reads this list too.
inline const QList<int> &conditionScaleFactors()
{
    static const QList<int> factors = {20, 25, 30, 35, 40, 45, 50, 60, 70, 80, 90, 100};
    return factors;
}

// Whether a factor of that list follows 1:factor: a smaller scale is left to
// try.
inline bool smallerScaleLeft(int factor)
{
    const QList<int> &factors = conditionScaleFactors();
    return std::upper_bound(factors.begin(), factors.end(), factor) != factors.end();
}

// The reference length of a sheet in sheet millimetres: "A1" 821, "A2" 580,
// "A3" 410; nothing for any other name.
std::optional<double> sheetReferenceLength(const QString &sheet_size);

// The margins of the sheet's inner border (GB/T 14689, bound drawings), in
// sheet millimetres: 25 on the binding edge (left), 10 on the others for A1
// and A2, 5 for A3.
struct SheetMargins
{
    double binding = 25;
    double other = 10;
};
SheetMargins sheetMargins(const QString &sheet_size);

// The paper height of every label of the diagram (tags, tray and call-out
// numbers), that of the dimension texts, sheet millimetres: the smallest
// standard height of letters and figures on a drawing, about what a text
// 130 high at full size comes to at 1:50. At it a column with a manhole
// every few trays keeps its chain's texts and its tags beside their parts
// at 1:100.
inline constexpr double labelPaperHeight = 2.5;

// The template's dimension style of a factor: "jl1-" + factor.
QString dimensionStyleName(int SCfactor);

// Vertical step of the two stacked call-out numbers of a nozzle, in sheet
// millimetres: "A1" 10, "A2" 7, "A3" 5, any other name 7.
int delta_y_mlead(const QString &sheet_size);

struct ScaleChoice
{
    int factor = 0;  // 0 when the column cannot be drawn on the sheet
    QString problem; // why not, as the user reads it
    bool ok() const { return factor != 0; }
};

// The first factor whose ratio H_TOTAL / factor / leng lies in [0.5, 0.8].
// A column too short for every factor gets the largest drawing (the first
// factor); a column too tall even at the last factor is refused with a text
// that names a sheet on which it fits, so the frame is never overflowed.
ScaleChoice choose_scfactor(const QString &sheet_size, double H_TOTAL);

} // namespace kolmira::condition
