// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed geometry of one tray at full size: the tray circle, the two
// downcomer chords, the calming-zone lines, the arcs of the dead-zone circle
// that close the perforated area, the joints of a tray in pieces, the centre
// lines and six aligned dimensions.
//
// The tray centre is the origin; x runs across the weirs, the outlet side
// (calming zone Ws1) on the left, the inlet side (Ws2) on the right.
#pragma once

#include "cad/block.h"
#include "cad/document.h"

#include <QList>

namespace kolmira::tray {

// What the hole layout needs of the outline: yy, the y of the lower end of
// the left calming-zone line on the dead-zone circle (never positive), from
// which the joints are placed, and jiange, the gap between the two lines of
// a joint.
struct TrayBase
{
    double yy = 0.0;
    int jiange = 0;
};

// The joint gap by the tray radius: 10 up to R 1500, 15 up to R 2500, then 20.
int jointGap(double R);

// The heights of the joint lines of a tray in taban_kuaishu pieces, in the
// order they are drawn: pairs jiange apart at 0.5·yy (3 pieces), at 0.8·yy
// and about the x axis (4), at 0.8·yy and 0.4·yy (5), mirrored; none for one
// piece or any other count.
QList<double> jointHeights(int taban_kuaishu, double yy, double jiange);

// Draws the outline into model_space, sets the active dimension style's text
// height to text_h and puts every aligned dimension there in that style,
// without a height of its own; answers (yy, jiange). The centre lines go on
// "点划线", everything else on the current layer. Throws DrawingError when a chord or a calming-zone
// line has no real half-length (Wd outside 0..D, a calming line that misses
// the dead-zone circle), cad::CadError when the drawing lacks "点划线".
TrayBase draw_tb_base(double D, double Wc, double Wd, cad::Block &model_space,
                      const cad::Point3 &center_array, cad::Document &doc, int taban_kuaishu,
                      double Ws1, double Ws2, double text_h);

} // namespace kolmira::tray
