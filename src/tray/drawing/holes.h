// SPDX-License-Identifier: GPL-3.0-or-later
// The sieve holes: one straight line of holes, and the three patterns built
// from such lines. Positions are full-size millimetres in the tray's frame;
// every hole that passes the exclusion test is drawn as a circle on the
// current layer and reduced at once by 1/SCfactor about the origin, so that
// it lands on the outline already reduced to the sheet.
//
// The hole-zone values (yy, jiange, taban_kuaishu, D, r_hole, R_small, Ws1,
// Ws2, Wd) pass through unchanged to the exclusion test.
#pragma once

#include "cad/block.h"

#include <QString>

#include <optional>

namespace kolmira::tray {

// Draws one line of hole_count positions from start_point, hole_spacing
// apart towards direction ("up", "right", "down" or "left"; any other text
// runs up), circles of diameter hole_diameter; answers the number drawn.
// Each position is start_point + i·step, not a running sum. The exclusion
// test screens every position unless circle_filter is absent (std::nullopt):
// false screens like true. Throws DrawingError for an SCfactor below 1,
// cad::CadError for a hole the drawing refuses (circles made before stay).
int generate_single_column_holes(cad::Block &model_space, double yy, double jiange,
                                 int taban_kuaishu, double D, double r_hole, double R_small,
                                 int SCfactor, double Ws1, double Ws2, double Wd,
                                 const cad::Point3 &start_point = {0, 0, 0},
                                 double hole_diameter = 5, double hole_spacing = 10.0,
                                 int hole_count = 10,
                                 const QString &direction = QStringLiteral("down"),
                                 std::optional<bool> circle_filter = true);

// The equilateral patterns of pitch t = hole_space: mode 1 staggered
// ("正三角叉排": in-line pitch t·√3, line pitch t/2), mode 2 in line
// ("正三角顺排": t and t·√3/2); any other mode draws nothing. Lines run
// along hole_direction; full lines hold `columns` holes from start_point's
// x, shifted lines columns − 1 from half an in-line pitch further. `rows`
// lines go up from start_point (its line included), `rows` more down from
// one line pitch below it; a line whose ordinal (fir_ord + its index from
// the centre in either half) is odd is a shifted one. fir_ord first gains 1
// for hole_cat "A" with odd columns and for "B" with even columns, so "A"
// has a position at the middle of the centre line and "B" has none.
// Answers the holes drawn.
int draw_holes_regular_triangle(cad::Block &model_space, int rows, int columns, double yy,
                                double jiange, int taban_kuaishu, double R_small, double r_hole,
                                double D, double hole_space, int SCfactor, double Ws1, double Ws2,
                                double Wd, const cad::Point3 &start_point = {0, 0, 0},
                                int fir_ord = 1, const QString &hole_cat = QStringLiteral("A"),
                                int mode = 1, double col_direction_ftr = 1,
                                const QString &hole_direction = QStringLiteral("right"));

// The isosceles staggered pattern ("等腰三角叉排") of base t' = row_space
// across the lines and height h' = col_space along them: lines row_space/2
// apart, holes 2·col_space apart along a line, shifted lines col_space in;
// the halves, ordinals and centre pattern as for the equilateral patterns,
// lines running right. Answers the holes drawn.
int draw_holes_isosceles_triangle(cad::Block &model_space, int rows, int columns, double yy,
                                  double jiange, int taban_kuaishu, double R_small, double r_hole,
                                  double D, double row_space, double col_space, int SCfactor,
                                  double Ws1, double Ws2, double Wd,
                                  const cad::Point3 &start_point = {0, 0, 0}, int fir_ord = 1,
                                  const QString &hole_cat = QStringLiteral("A"));

} // namespace kolmira::tray
