// SPDX-License-Identifier: GPL-3.0-or-later
// The heights the page derives from its inputs: the standard elliptical head
// and the overall column height shown beside "塔总高H".
#pragma once

#include <QString>

#include <optional>

namespace kolmira::condition {

// What "塔总高H" shows while an input is missing or unusable.
inline const QString incompleteHeightText = QStringLiteral("输入不完整");

struct HeadHeights
{
    int h1 = 25; // straight flange
    int H1 = 0;  // total depth: straight flange + D/4 of a 2:1 ellipse
};

// The standard 2:1 elliptical head of a column of diameter D (mm).
HeadHeights standardHead(int D);

// The inputs of the overall height, as the form holds them.
struct HeightInputs
{
    QString HT1, HT2; // tray spacings of the rectifying and stripping sections
    QString HD, HB;   // top and bottom spaces
    QString H2;       // skirt height
    QString H1, h1;   // head depth and straight flange
    QString manholeList;
    int NP = 0, NF = 0, NR = 0;
    double HF = 0; // spacing at the feed tray
    double HR = 0; // spacing at a tray with a manhole
};

// What "塔总高H" shows for a sum beyond the range of numbers.
inline const QString tooLargeHeightText = QStringLiteral("数值过大");

// The tray spacings of a column: the one reading of them that the page's
// total height, the check and the drawing's tray walk share.
struct TraySpacings
{
    double HT1 = 0; // above the feed tray
    double HT2 = 0; // below it
    double HF = 0;  // over the feed tray
    double HR = 0;  // over a tray with a manhole
    int NF = 0;     // the feed tray
};

// The space between tray k - 1 and tray k (k = 2 .. NP, from the top): HF
// over the feed tray (a manhole there lies inside it), HR over a manhole
// tray, else HT1 above the feed tray and HT2 below it. With the feed on
// tray 1 the feed enters under the top space, and no space between trays is
// the feed's.
double spacingAbove(const TraySpacings &s, int k, bool manholeTray);

// Top space + the NP - 1 spacings + bottom space + head depth + skirt;
// nothing when a field is not a number, the manhole list is not numeric,
// does not hold NR items, names tray 1 or holds an item that is not a whole
// number. A sum beyond the range of numbers is infinite.
std::optional<double> totalHeight(const HeightInputs &in);

// The total height as the shortest text of its value ("13525.0"),
// incompleteHeightText or tooLargeHeightText.
QString totalHeightText(const HeightInputs &in);

} // namespace kolmira::condition
