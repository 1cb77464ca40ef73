// SPDX-License-Identifier: GPL-3.0-or-later
// Everything the condition-diagram drawing job needs from the page, read once
// from the form when the job is started. The job keeps its own copy and reads
// no widget afterwards.
#pragma once

#include "davitcatalogue.h"
#include "draw_types.h"

#include "common/error.h"

#include "cad/geometry.h"

#include <QString>
#include <QStringList>

namespace Ui {
class MAIN_DRAW;
}

namespace kolmira::condition {

// The 37 values in the order the page hands them over. Lengths in mm.
struct ConditionDiagramParams
{
    double D = 0;                            // column diameter
    double HT1 = 0;                          // tray spacing, rectifying section
    double HT2 = 0;                          // tray spacing, stripping section
    double HD = 0;                           // top space
    double HW = 0;                           // bottom space (the form's HB)
    int NP = 0;                              // actual trays
    int SR = 0;                              // manholes between trays (the form's NR)
    double HF = 0;                           // spacing above the feed tray
    int N_FEED = 0;                          // feed tray (the form's NF)
    double HR = 0;                           // spacing above a manhole tray
    double R_RENKONG = 0;                    // manhole radius, half the form's DR
    double Ha = 0;                           // skirt height (the form's H2)
    double H1 = 0;                           // head depth
    double h1 = 0;                           // straight flange of the heads
    QStringList N_RENKONG;                   // numbers of the manhole trays, as typed
    double N1_DO = 0, N1_Th = 0, N1_DN = 0;  // bottoms outlet
    double N2_DO = 0, N2_Th = 0, N2_DN = 0;  // feed
    double N3_DO = 0, N3_Th = 0, N3_DN = 0;  // reflux
    double N4_DO = 0, N4_Th = 0, N4_DN = 0;  // top vapour outlet
    double N5_DO = 0, N5_Th = 0, N5_DN = 0;  // reboiler vapour inlet
    bool checkBox_IF_noDZ_isChecked = false; // no davit
    DavitRecord david_size;
    QString sheet_size;       // "A1", "A2", "A3"
    QString anchor_bolt_spec; // e.g. "M48X5"
    TraySketchSizes tbcc;     // empty: trays as symbols
    WallThicknesses bhsj;     // empty: single contours
    cad::Point3 center;       // always the origin
};

// A form value that cannot be read (a text that is not a number, a davit
// pair the catalogue does not hold). No job is started then.
class FormReadError : public Error
{
public:
    using Error::Error;
};

// Reads the whole form. N_RENKONG is the manhole list with the separators at
// both ends dropped, "，" read as "," and split at ","; its items stay texts.
// Throws FormReadError naming the field that does not read as a number.
ConditionDiagramParams read_condition_params(const Ui::MAIN_DRAW &ui);

} // namespace kolmira::condition
