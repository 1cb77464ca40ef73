// SPDX-License-Identifier: GPL-3.0-or-later
#include "holepictures.h"

namespace kolmira::tray {

namespace {

// Holes are light-blue rings, centre lines black dashes. The arrangement
// sketches share a view box taller than wide (stretched to a square when
// drawn) and an arrow pointing left, the liquid's way across the tray.

const char pattern_a[]
    = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="400" viewBox="0 0 400 400">
  <g fill="none" stroke="#8ab4f8" stroke-width="12">
    <circle cx="200" cy="300" r="30"/>
    <circle cx="113.4" cy="250" r="30"/>
    <circle cx="113.4" cy="150" r="30"/>
    <circle cx="200" cy="100" r="30"/>
    <circle cx="286.6" cy="150" r="30"/>
    <circle cx="286.6" cy="250" r="30"/>
  </g>
  <circle cx="200" cy="200" r="30" fill="none" stroke="#8ab4f8" stroke-width="12"/>
  <line x1="0" y1="200" x2="400" y2="200" stroke="#000" stroke-width="2" stroke-dasharray="10,5"/>
  <line x1="200" y1="0" x2="200" y2="400" stroke="#000" stroke-width="2" stroke-dasharray="10,5"/>
  <line x1="180" y1="200" x2="220" y2="200" stroke="#000" stroke-width="2" stroke-dasharray="10,5"/>
  <line x1="200" y1="180" x2="200" y2="220" stroke="#000" stroke-width="2" stroke-dasharray="10,5"/>
</svg>
)svg";

// Four holes and none where the dashed lines cross, unlike pattern_a, which has a hole at 200,200.
// The upper and lower holes lie 115.4 apart, and the step from 200,142.3 to 300,200 is the root of
// 100² + 57.7², about 115.4 too. The four are thus two equilateral triangles sharing the vertical
// side, with the tray centre at the middle of that side.
const char pattern_b[]
    = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="400" viewBox="0 0 400 400">
  <g>
    <circle cx="200" cy="142.3" r="30" fill="none" stroke="#8ab4f8" stroke-width="12"/>
    <circle cx="200" cy="257.7" r="30" fill="none" stroke="#8ab4f8" stroke-width="12"/>
    <circle cx="100" cy="200" r="30" fill="none" stroke="#8ab4f8" stroke-width="12"/>
    <circle cx="300" cy="200" r="30" fill="none" stroke="#8ab4f8" stroke-width="12"/>
    <line x1="0" y1="200" x2="400" y2="200" stroke="#000" stroke-width="2" stroke-dasharray="10,5"/>
    <line x1="200" y1="0" x2="200" y2="400" stroke="#000" stroke-width="2" stroke-dasharray="10,5"/>
  </g>
</svg>
)svg";

// The flow arrow of the arrangement sketches: head, shaft and label.
const char flow_arrow[] = R"svg(<polygon points="280,350 200,370 280,390 250,370" fill="#000"/>
    <line x1="320" y1="370" x2="250" y2="370" stroke="#000" stroke-width="9"/>
    <text x="250" y="345" text-anchor="middle" font-size="38" fill="#000" font-family="思源黑体, Source Han Sans SC, Noto Sans SC, sans-serif">Liq.</text>)svg";

// One side of the triangle stands upright, across the flow, and the third hole lies 100 to its
// left, the way the arrow points. The box starts at x = 160, so x values here are not distances
// from the left edge. The arrow mark in braces is no SVG: with_arrow must replace it before the
// text is drawn.
const char equilateral_staggered[]
    = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="300" viewBox="160 0 300 400">
  <g>
    <circle cx="300" cy="142.3" r="30" fill="none" stroke="#8ab4f8" stroke-width="12"/>
    <circle cx="300" cy="257.7" r="30" fill="none" stroke="#8ab4f8" stroke-width="12"/>
    <circle cx="200" cy="200" r="30" fill="none" stroke="#8ab4f8" stroke-width="12"/>
    <polygon points="300,142.3 200,200 300,257.7" fill="none" stroke="#8ab4f8" stroke-width="4"/>
    {arrow}
  </g>
</svg>
)svg";

const char equilateral_inline[]
    = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="300" viewBox="160 0 300 400">
  <g transform="translate(40,0) rotate(-90 200 200)">
    <circle cx="200" cy="142.3" r="30" fill="none" stroke="#8ab4f8" stroke-width="12"/>
    <circle cx="200" cy="257.7" r="30" fill="none" stroke="#8ab4f8" stroke-width="12"/>
    <circle cx="300" cy="200" r="30" fill="none" stroke="#8ab4f8" stroke-width="12"/>
    <polygon points="200,142.3 300,200 200,257.7" fill="none" stroke="#8ab4f8" stroke-width="4"/>
  </g>
  {arrow}
</svg>
)svg";

// Here the side across the flow is 115.4 and the height 130, which makes the two other sides about
// 142. The orange line marks that base and the dashed green one the height; both come after the
// polygon so that they are painted over its thinner blue outline.
const char isosceles_staggered[]
    = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="300" viewBox="160 0 300 400">
  <g>
    <circle cx="330" cy="142.3" r="30" fill="none" stroke="#8ab4f8" stroke-width="12"/>
    <circle cx="330" cy="257.7" r="30" fill="none" stroke="#8ab4f8" stroke-width="12"/>
    <circle cx="200" cy="200" r="30" fill="none" stroke="#8ab4f8" stroke-width="12"/>
    <polygon points="330,142.3 200,200 330,257.7" fill="none" stroke="#8ab4f8" stroke-width="4"/>
    <line x1="330" y1="142.3" x2="330" y2="257.7" stroke="#ff7f0e" stroke-width="6"/>
    <line x1="200" y1="200" x2="330" y2="200" stroke="#2ca02c" stroke-width="6" stroke-dasharray="6,4"/>
    {arrow}
  </g>
</svg>
)svg";

// Puts the shared arrow into a sketch, so that a change to flow_arrow reaches the three
// arrangements at once. A text without the mark comes back unchanged.
QString with_arrow(const char *document)
{
    // Both texts are decoded as UTF-8 because the arrow's font list holds Chinese characters.
    return QString::fromUtf8(document).replace(QStringLiteral("{arrow}"),
                                               QString::fromUtf8(flow_arrow));
}

} // namespace

// The map is built at the first call and shared by later ones; callers get a reference that stays
// good while the program runs.
const QMap<QString, QString> &tb_svg_data()
{
    // The keys must match the drop-down item texts character for character. QMap sorts by key, so
    // the order written here is not the order of iteration. A and B carry no arrow mark and skip
    // with_arrow.
    static const QMap<QString, QString> pictures = {
        {QStringLiteral("A"), QString::fromUtf8(pattern_a)},
        {QStringLiteral("B"), QString::fromUtf8(pattern_b)},
        {QStringLiteral("正三角叉排"), with_arrow(equilateral_staggered)},
        {QStringLiteral("正三角顺排"), with_arrow(equilateral_inline)},
        {QStringLiteral("等腰三角叉排"), with_arrow(isosceles_staggered)},
    };
    return pictures;
}

} // namespace kolmira::tray
