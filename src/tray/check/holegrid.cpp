// SPDX-License-Identifier: GPL-3.0-or-later
#include "holegrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kolmira::tray {

namespace {

// Sizes the hole lattice of a tray: its pitches, its numbers of columns and lines, and where the
// first column starts. holeLattice gets the pitches from latticePitches, rejects unusable input,
// then counts across the band with countColumns and over R - Wc with countRows. Both report
// through Count, which the fail lambda turns into a LatticeProblem. Two are added to each count
// that fits, so the left-over lengths come out negative and the lattice overhangs its rectangle.
// max_circle_count and max_circle_rows offer the same counts alone, with each failure reduced to
// nullopt.
enum class Count { Ok, NothingFits, Invalid, TooLarge };

// A count computed in double, as an int: finite, and no larger than an int
// holds (the lattice counts are never negative here).
Count toCount(double value, int &out)
{
    // Has to come first: NaN compares false with the limit below, and converting it to int is
    // undefined.
    if (!std::isfinite(value))
        return Count::Invalid;
    if (value > double(std::numeric_limits<int>::max()))
        return Count::TooLarge;
    out = int(value);
    return Count::Ok;
}

Count countColumns(double rect_length, double circle_diameter, double spacing, CircleCount &out)
{
    if (!std::isfinite(rect_length) || !std::isfinite(circle_diameter) || !std::isfinite(spacing)
        || spacing <= 0.0)
        return Count::Invalid;
    if (rect_length < circle_diameter)
        return Count::NothingFits;
    // With length 100, diameter 10 and spacing 20, 90 / 20 + 1 = 5.5 is floored to 5, and the two
    // extra make 7 columns.
    const Count c = toCount(std::floor((rect_length - circle_diameter) / spacing + 1.0) + 2.0,
                            out.columns);
    if (c != Count::Ok)
        return c;
    // In the same example 100 - 6 * 20 - 10 = -30.
    out.remaining = rect_length - double(out.columns - 1) * spacing - circle_diameter;
    return Count::Ok;
}

// The quotient of the floor division a // t as it is taken on doubles: the
// exact remainder of the truncating division first, then the quotient of
// what is left, rounded to the nearest whole number (a ≥ 0, t > 0).
double floorQuotient(double a, double t)
{
    // fmod is exact where a / t would round: for 1.0 and 0.1 it leaves just under 0.1 and the
    // result is 9, while a plain division rounds to 10.
    const double r = std::fmod(a, t);
    const double div = (a - r) / t;
    double q = std::floor(div);
    if (div - q > 0.5)
        q += 1.0;
    return q;
}

Count countRows(double rect_height, double circle_diameter, double row_spacing, CircleRows &out)
{
    const double L = rect_height;
    const double d = circle_diameter;
    const double t = row_spacing;
    if (!std::isfinite(L) || !std::isfinite(d) || !std::isfinite(t) || t <= 0.0)
        return Count::Invalid;
    // The first line needs half a pitch and half a hole, not a whole hole as in countColumns.
    if (L < t / 2.0 + d / 2.0)
        return Count::NothingFits;
    // With height 50, diameter 4 and pitch 10, a is 43 and the quotient 4; 4 + 1 + 2 gives 7
    // lines, and the remainder is 50 - 60 - 4 = -14.
    const double a = L - t / 2.0 - d / 2.0;
    // q + 1 is positive, so truncating it is taking its floor.
    const Count c = toCount(std::trunc(floorQuotient(a, t) + 1.0) + 2.0, out.n_max);
    if (c != Count::Ok)
        return c;
    out.remainder = L - double(out.n_max - 1) * t - d;
    return Count::Ok;
}

} // namespace

std::optional<CircleCount> max_circle_count(double rect_length, double circle_diameter,
                                            double spacing)
{
    CircleCount count;
    if (countColumns(rect_length, circle_diameter, spacing, count) != Count::Ok)
        return std::nullopt;
    return count;
}

std::optional<CircleRows> max_circle_rows(double rect_height, double circle_diameter,
                                          double row_spacing)
{
    CircleRows rows;
    if (countRows(rect_height, circle_diameter, row_spacing, rows) != Count::Ok)
        return std::nullopt;
    return rows;
}

std::optional<Arrangement> arrangementFromText(const QString &text)
{
    // Compares against arrangementText, so the texts stand in one place; a new arrangement has to
    // be added to this list too, or its text is not recognised.
    for (Arrangement a : {Arrangement::StaggeredEquilateral, Arrangement::InLineEquilateral,
                          Arrangement::StaggeredIsosceles}) {
        if (text == arrangementText(a))
            return a;
    }
    return std::nullopt;
}

QString arrangementText(Arrangement arrangement)
{
    switch (arrangement) {
    case Arrangement::StaggeredEquilateral:
        return QStringLiteral("正三角叉排");
    case Arrangement::InLineEquilateral:
        return QStringLiteral("正三角顺排");
    case Arrangement::StaggeredIsosceles:
        return QStringLiteral("等腰三角叉排");
    }
    return QString();
}

LatticePitches latticePitches(Arrangement arrangement, double hole_space, double row_space,
                              double col_space)
{
    // A hole_space of 10 gives about 17.32 and 5 for the first case, 10 and about 8.66 for the
    // second. The third ignores hole_space: col_space 12 and row_space 20 give 24 and 10.
    switch (arrangement) {
    case Arrangement::StaggeredEquilateral:
        return {hole_space * sqrt3, hole_space / 2.0};
    case Arrangement::InLineEquilateral:
        return {hole_space, hole_space * sqrt3 / 2.0};
    case Arrangement::StaggeredIsosceles:
        return {2.0 * col_space, row_space / 2.0};
    }
    return {};
}

double holeAreaWidth(double D, double Wd, double Ws1, double Ws2)
{
    if (Ws1 == Ws2)
        return D - 2.0 * Wd - Ws1 - Ws2;
    // The smaller width counts on both sides: D 1000, Wd 100, Ws1 60 and Ws2 80 give 1000 - 200 -
    // 120 = 680.
    const double Ws_min = std::min(Ws1, Ws2);
    return D - 2.0 * Wd - 2.0 * Ws_min;
}

LatticeOutcome holeLattice(Arrangement arrangement, double D, double Wc, double Wd, double Ws1,
                           double Ws2, double hole_diameter, double hole_space, double row_space,
                           double col_space)
{
    LatticeOutcome outcome;
    HoleLattice &lattice = outcome.lattice;
    lattice.arrangement = arrangement;
    lattice.pitches = latticePitches(arrangement, hole_space, row_space, col_space);
    const LatticePitches &p = lattice.pitches;

    // The derived pitches are tested, so a doubling that overflows is caught and a spacing the
    // arrangement does not use is ignored. This precedes the sign checks because NaN <= 0.0 is
    // false.
    for (double v : {D, Wc, Wd, Ws1, Ws2, hole_diameter, p.spacing, p.rowSpacing}) {
        if (!std::isfinite(v)) {
            outcome.problem = LatticeProblem::NotANumber;
            return outcome;
        }
    }
    if (p.spacing <= 0.0 || p.rowSpacing <= 0.0) {
        outcome.problem = LatticeProblem::NonPositivePitch;
        return outcome;
    }
    if (hole_diameter <= 0.0) {
        outcome.problem = LatticeProblem::NonPositiveHole;
        return outcome;
    }

    const double R = D / 2.0;
    // W may turn out negative or overflow; countColumns sorts these into NothingFits and Invalid.
    const double W = holeAreaWidth(D, Wd, Ws1, Ws2);
    const auto fail = [&outcome](Count c, LatticeProblem nothingFits) {
        outcome.problem = c == Count::NothingFits ? nothingFits
                          : c == Count::TooLarge  ? LatticeProblem::TooLarge
                                                  : LatticeProblem::NotANumber;
        return outcome;
    };
    // Across first: a band that holds no hole ends the sizing before the lines.
    CircleCount across;
    if (const Count c = countColumns(W, hole_diameter, p.spacing, across); c != Count::Ok)
        return fail(c, LatticeProblem::NoColumnFits);
    CircleRows lines;
    if (const Count c = countRows(R - Wc, hole_diameter, p.rowSpacing, lines); c != Count::Ok)
        return fail(c, LatticeProblem::NoRowFits);

    // Stored only after both counts have succeeded, so a failed count leaves these fields
    // untouched.
    lattice.columns = across.columns;
    // Half of this shifts the start: with -30 and a hole of 10 the first centre lies at -15 + 5 =
    // -10 from the left calming line.
    lattice.remaining_len = across.remaining;
    lattice.rows = lines.n_max;
    // Started from the left calming line in both cases of the band width.
    lattice.startX = -R + Wd + Ws1 + lattice.remaining_len / 2.0 + hole_diameter / 2.0;
    if (!std::isfinite(lattice.startX)) {
        outcome.problem = LatticeProblem::NotANumber;
        return outcome;
    }
    // The lattice stays filled in when the limit is passed, so a caller has to look at problem
    // before using it.
    if (lattice.positions() > maxHolePositions)
        outcome.problem = LatticeProblem::TooLarge;
    return outcome;
}

} // namespace kolmira::tray
