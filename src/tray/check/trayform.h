// SPDX-License-Identifier: GPL-3.0-or-later
// The tray form as typed: every field the data check and the drawing job
// read, as the form holds it, under the symbol the form gives it (a prime
// spelt "Prime": Ws' is WsPrime). The page reads it afresh for each data
// check and for each drawing job's records.
#pragma once

#include <QString>

namespace kolmira::tray {

struct TrayForm
{
    QString D;           // the diameter box's current text, "300" to "4000"
    QString pieces;      // the division box's current text: "整块式", "3", "4" or "5"
    QString arrangement; // "正三角顺排", "正三角叉排" or "等腰三角叉排"
    QString holeCat;     // centre pattern: "A" a hole on the centre, "B" none
    QString d0;          // hole diameter
    QString t;           // hole pitch of the equilateral arrangements
    QString tPrime;      // t': base of one isosceles triangle
    QString hPrime;      // h': height of one isosceles triangle
    QString Wc;          // dead-zone width
    QString Ws;          // calming zone before the outlet weir
    QString WsPrime;     // Ws': calming zone behind the inlet weir
    QString lw;          // weir length
    QString Wd;          // downcomer width
};

} // namespace kolmira::tray
