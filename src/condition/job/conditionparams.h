// SPDX-License-Identifier: GPL-3.0-or-later
// Everything the condition-diagram drawing job needs from the page, read once
// from the form when the job is started (page/formreaders.h). The job keeps
// its own copy and knows no widget.
#pragma once

#include "condition/check/davitcatalogue.h"
#include "condition/drawing/wallandtraysizes.h"

#include "cad/geometry.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>

namespace kolmira::condition {

// One nozzle of the column (mm).
struct Nozzle
{
    double DO = 0; // outside diameter
    double Th = 0; // wall
    double DN = 0; // nominal diameter
    friend bool operator==(const Nozzle &, const Nozzle &) = default;
};

// The values of the drawing in the order the page hands them over. Lengths
// in mm.
struct ConditionDiagramParams
{
    double D = 0;          // column diameter
    double HT1 = 0;        // tray spacing, rectifying section
    double HT2 = 0;        // tray spacing, stripping section
    double HD = 0;         // top space
    double HW = 0;         // bottom space (the form's HB)
    int NP = 0;            // actual trays
    int SR = 0;            // manholes between trays (the form's NR)
    double HF = 0;         // spacing above the feed tray
    int N_FEED = 0;        // feed tray (the form's NF)
    double HR = 0;         // spacing above a manhole tray
    double R_RENKONG = 0;  // manhole radius, half the form's DR
    double Ha = 0;         // skirt height (the form's H2)
    double H1 = 0;         // head depth
    double h1 = 0;         // straight flange of the heads
    QStringList N_RENKONG; // numbers of the manhole trays, as typed
    // N1 bottoms outlet, N2 feed, N3 reflux, N4 top vapour outlet, N5
    // reboiler vapour inlet; nozzles[0] is N1.
    std::array<Nozzle, 5> nozzles{};
    bool checkBox_IF_noDZ_isChecked = false; // no davit
    DavitRecord david_size;
    QString sheet_size;       // "A1", "A2", "A3"
    QString anchor_bolt_spec; // e.g. "M48X5"
    TraySketchSizes tbcc;     // empty: trays as symbols
    WallThicknesses bhsj;     // empty: single contours
    cad::Point3 center;       // always the origin

    // Nozzle N1 to N5 by its number; another number throws std::out_of_range.
    const Nozzle &N(int number) const { return nozzles.at(static_cast<std::size_t>(number - 1)); }
    Nozzle &N(int number) { return nozzles.at(static_cast<std::size_t>(number - 1)); }

    // The same drawing: the data check's layout of a form is kept for it.
    friend bool operator==(const ConditionDiagramParams &, const ConditionDiagramParams &) = default;
};

} // namespace kolmira::condition
