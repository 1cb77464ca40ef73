// SPDX-License-Identifier: GPL-3.0-or-later
// The lattice of sieve-hole positions over a tray's perforated area.
//
// The holes are laid out in lines along x (across the tray, from weir to
// weir), mirrored about the horizontal centre line: `rows` lines on each side, a full line
// holding `columns` positions and every other line, shifted by half a pitch,
// one fewer. Both counts are two more than fit, so the lattice reaches past
// the perforated area and the exclusion test drops what lies outside.
//
// Everything here is arithmetic on millimetres, free of the drawing: the
// tray page's data check sizes the lattice with the same functions as the
// drawing job, so both refuse the same trays.
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace kolmira::tray {

// √3 as the lattice pitches use it: the double nearest to it.
inline constexpr double sqrt3 = 1.7320508075688772;

// The largest lattice a drawing lays out, in positions (both halves).
inline constexpr qint64 maxHolePositions = 1000000;

// Positions along a stretch of rect_length: `columns` (two more than fit)
// and the remaining length, rect_length minus the extent of the positions
// from the outer edge of the first hole to that of the last (negative).
struct CircleCount
{
    int columns = 0;
    double remaining = 0.0;
};

// Nothing when no hole fits (rect_length < circle_diameter), when an argument
// is not finite, the spacing is not positive or the count exceeds an int.
std::optional<CircleCount> max_circle_count(double rect_length, double circle_diameter,
                                            double spacing);

// Lines on one side of the centre line within rect_height: `n_max` (two more
// than fit) and the remainder rect_height − (n_max − 1)·row_spacing − d.
struct CircleRows
{
    int n_max = 0;
    double remainder = 0.0;
};

// Nothing when no line fits (rect_height < row_spacing/2 + circle_diameter/2),
// when an argument is not finite, the pitch is not positive or the count
// exceeds an int. The count takes the floor division of the height left by
// the pitch as a remainder-exact quotient, so (1.1, 0.1, 0.1) gives 12 lines.
std::optional<CircleRows> max_circle_rows(double rect_height, double circle_diameter,
                                          double row_spacing);

enum class Arrangement {
    StaggeredEquilateral, // "正三角叉排"
    InLineEquilateral,    // "正三角顺排"
    StaggeredIsosceles,   // "等腰三角叉排"
};

// The arrangement a hole-layout text names; nothing for any other text.
std::optional<Arrangement> arrangementFromText(const QString &text);
QString arrangementText(Arrangement arrangement);

// The in-line pitch (between neighbouring positions of a line) and the line
// pitch (between neighbouring lines) of an arrangement. hole_space is the
// pitch t of the equilateral arrangements; row_space and col_space are the
// base t' and the height h' of the isosceles triangle.
struct LatticePitches
{
    double spacing = 0.0;
    double rowSpacing = 0.0;
};
LatticePitches latticePitches(Arrangement arrangement, double hole_space, double row_space,
                              double col_space);

// The width of the perforated band between the calming zones, as the lattice
// is sized on it: D − 2·Wd − Ws1 − Ws2 when the zones are equal, otherwise
// twice the narrower zone taken off (the wider side's surplus positions are
// dropped by the exclusion test).
double holeAreaWidth(double D, double Wd, double Ws1, double Ws2);

struct HoleLattice
{
    Arrangement arrangement = Arrangement::InLineEquilateral;
    LatticePitches pitches;
    int columns = 0; // positions of a full line
    int rows = 0;    // lines on each side of the centre line
    double remaining_len = 0.0;
    // x of the first position of a full line on the centre line, centring
    // the lines on the perforated band.
    double startX = 0.0;

    // 2·rows lines, half of them full: rows·(2·columns − 1).
    qint64 positions() const { return qint64(rows) * (2 * qint64(columns) - 1); }
};

enum class LatticeProblem {
    None,
    NotANumber,       // a length or pitch is not finite
    NonPositivePitch, // a pitch is zero or negative
    NonPositiveHole,  // the hole diameter is zero or negative
    NoColumnFits,     // the band between the calming zones is narrower than a hole
    NoRowFits,        // R − Wc holds no line of holes
    TooLarge,         // more than maxHolePositions positions
};

struct LatticeOutcome
{
    HoleLattice lattice; // valid when ok()
    LatticeProblem problem = LatticeProblem::None;
    bool ok() const { return problem == LatticeProblem::None; }
};

// Sizes the lattice of a tray for its arrangement: the band width, the
// pitches, the two counts and the start of the full line through the centre.
// The arguments the arrangement does not use (hole_space for the isosceles
// one, row_space and col_space for the equilateral ones) are not looked at.
LatticeOutcome holeLattice(Arrangement arrangement, double D, double Wc, double Wd, double Ws1,
                           double Ws2, double hole_diameter, double hole_space, double row_space,
                           double col_space);

} // namespace kolmira::tray
