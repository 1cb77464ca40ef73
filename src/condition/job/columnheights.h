// SPDX-License-Identifier: GPL-3.0-or-later
// The vertical layout of the column: where every tray stands, which space
// follows it, and the heights that come out of that. One walk over the trays
// gives the shell height, the tray loop and the call-outs alike, so the shell
// always ends exactly where the trays and the bottom space end.
//
// Frame: x = 0 on the column axis, y = 0 on the upper tangent line, the shell
// down to y = −H_Cylinder, the skirt's foot at y = −H_Cylinder − Ha.
#pragma once

#include "conditionparams.h"

#include <QList>

#include <optional>
#include <vector>

namespace kolmira::condition {

enum class TraySection {
    Rectifying, // above the tray over the feed tray
    FeedGap,    // the tray directly above the feed tray: the HF space follows
    Stripping,  // the feed tray and every tray below it
};

// One tray of the loop, from the top down.
struct TrayPass
{
    int N = 0;        // tray number, 1 at the top
    double level = 0; // y of the tray
    double gap = 0;   // the space below it, down to the next tray
    TraySection section = TraySection::Stripping;
    bool manholeBelow = false; // tray N + 1 is a manhole tray
    bool even() const { return N % 2 == 0; }
    double middleBelow() const { return level - gap / 2; } // centre of the space below
};

struct ColumnHeights
{
    double R = 0;             // D / 2
    int N1 = 0;               // trays above the feed tray
    int N2 = 0;               // the feed tray and the trays below it
    QList<int> N_RENKONG_int; // manhole trays, ascending
    int SR1 = 0;              // manhole trays above the feed tray
    int SR2 = 0;              // the others
    std::vector<TrayPass> trays;
    double H_Cylinder = 0; // HD + the spaces between the first and the last tray + HW
    double H_TOTAL = 0;    // H_Cylinder + H1 + Ha
    // The level of the tray above the feed tray, where the HF space with the
    // feed nozzle N2 begins; nothing when no tray is drawn there (NF = 1).
    std::optional<double> feedGapLevel;
    // Where N2 enters: the middle of its space and that space's height (its
    // call-outs stand a quarter of it above the nozzle). In the HF space
    // when a tray stands over the feed tray; with the feed on tray 1 in the
    // top space, halfway between the reflux N3 and tray 1. Nothing when the
    // feed tray lies below every tray drawn. On the right-hand wall, but for
    // a top space too short on the sheet to hold it under N3 (placeTopFeed).
    struct FeedNozzle
    {
        double y = 0;
        double space = 0;
        bool left = false;
    };
    std::optional<FeedNozzle> feedNozzle;
};

// Converts the manhole list to tray numbers, ascending. Blank items name no
// tray; an item that is not a whole number throws DrawingError.
QList<int> manholeTrayNumbers(const QStringList &N_RENKONG);

// The walk. Throws DrawingError for a manhole item that is not a whole number
// or for heights that are not finite.
ColumnHeights columnHeights(const ConditionDiagramParams &p);

// Tips of different call-outs stand at least this far apart on the sheet (mm),
// and a tip at least the second this far from the line another's ends on.
inline constexpr double calloutTipSpacing = 6.0;
inline constexpr double calloutOffOtherParts = 1.5;

// Fed on tray 1, N2 enters the top space halfway between N3 and tray 1;
// where that puts their call-outs' tips nearer on a sheet at 1:SCfactor
// than the tips' spacing, it goes lower, as far as its flange keeps clear
// of the tray (50 mm, or where nothing less will do, down to a tenth of a
// millimetre on the sheet and 10 mm), the tips moving to the flanges' far
// ends (flangeEndReach). Where even that leaves them too near and no davit
// stands on the left, N2 enters from the left-hand wall at its first level.
void placeTopFeed(ColumnHeights &h, const ConditionDiagramParams &p, int SCfactor);

// Where the call-outs of N3 and of N2 in the top space meet their flanges'
// faces when their axes lie nearer than the tips' spacing: how far up N3's
// face and down N2's from their axes (10 mm short of the rims).
double flangeEndReach(double DN, double DO);

} // namespace kolmira::condition
