// SPDX-License-Identifier: GPL-3.0-or-later
// What a tray drawing job is given: the tray's geometry and its hole layout,
// read from the tray form once its data check has passed. The job keeps its
// own copies, so edits of the form while it runs do not reach it.
#pragma once

#include "tray/check/trayform.h"

#include <QString>

namespace kolmira::tray {

// The tray's geometry (all mm).
struct TabanConf
{
    double D = 0.0;        // tray diameter
    double Wc = 0.0;       // dead edge zone along the wall
    double Wd = 0.0;       // downcomer width
    double Ws1 = 0.0;      // calming zone in front of the outlet weir (left)
    double Ws2 = 0.0;      // calming zone behind the inlet weir (right)
    int taban_kuaishu = 1; // pieces: 1 for a one-piece tray, else 3, 4 or 5
};

// The hole data of one equilateral arrangement.
struct EquilateralHoles
{
    double hole_space = 0.0;    // pitch t, the side of the triangle
    double hole_diameter = 0.0; // d0
    QString hole_cat;           // centre pattern: "A" a hole on the centre, "B" none
};

// The hole data of the isosceles arrangement.
struct IsoscelesHoles
{
    double hole_diameter = 0.0; // d0
    double row_space = 0.0;     // base t' of the triangle, across the lines
    double col_space = 0.0;     // height h' of the triangle, along the lines
    QString hole_cat;
};

// The hole layout: the chosen arrangement and the entries of all three, as
// the form gives them whichever is chosen (the two equilateral entries come
// from the same fields and are always equal).
struct HolesConf
{
    QString arrangement;        // "正三角顺排", "正三角叉排" or "等腰三角叉排"
    EquilateralHoles staggered; // "正三角叉排"
    EquilateralHoles inLine;    // "正三角顺排"
    IsoscelesHoles isosceles;   // "等腰三角叉排"
};

// The geometry: each length the number its text spells; pieces 1 for
// "整块式", else the whole number its text spells. Throws FormReadError
// naming the field whose text is not such a number.
TabanConf readTabanConf(const TrayForm &form);

// The hole layout: d0, t, t' and h' are 0 for an empty text (the page empties
// the fields the chosen arrangement does not use), else the number the text
// spells. Throws FormReadError naming a field that is neither.
HolesConf readHolesConf(const TrayForm &form);

} // namespace kolmira::tray
