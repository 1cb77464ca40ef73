// SPDX-License-Identifier: GPL-3.0-or-later
#include "vle_pictures.h"

namespace kolmira::ui {

namespace {

// Builds the two SVG drawings once and hands them out as one shared, read-only map. The way in
// from outside is vle_svg_data: its first call runs makePictures, and later calls return the map
// already built. The horizontal key is the same string that SvgDelegate compares an entry's text
// with to choose its rectangles, so the two have to be changed together. The drawings are fixed
// text: no file is read and no input alters them.
QMap<QString, QString> makePictures()
{
    // Both drawings use the same measures along the table: a header of 80 units and six cells of
    // 55, so it ends at 80 + 6 * 55 = 410, the length given to the background and to the outline.
    // A cell added or resized means changing those two rectangles as well. The outline comes last
    // and has no fill, because SVG paints in document order: earlier, the cells would cover its
    // inner edge; filled, it would hide them.
    QMap<QString, QString> pictures;
    // x and y in two columns under a header row.
    pictures.insert(
        QStringLiteral("垂直"),
        QString::fromUtf8(
            R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="140" height="500" viewBox="0 0 140 500">
  <!-- 表格背景 -->
  <rect x="20" y="0" width="100" height="410" fill="white" stroke="#d0d0d0" stroke-width="1"/>
  <!-- 表头行 -->
  <rect x="20" y="0" width="50" height="80" fill="#f0f0f0" stroke="#d0d0d0" stroke-width="1"/>
  <rect x="70" y="0" width="50" height="80" fill="#f0f0f0" stroke="#d0d0d0" stroke-width="1"/>
  <!-- 表头文字 -->
  <text x="45" y="50" font-family="sans-serif" font-size="60" font-weight="bold" text-anchor="middle" fill="#333">x</text>
  <text x="95" y="50" font-family="sans-serif" font-size="60" font-weight="bold" text-anchor="middle" fill="#333">y</text>
  <!-- 数据行 -->
  <g id="data-rows">
    <!-- 第1行 -->
    <rect x="20" y="80" width="50" height="55" fill="white" stroke="#d0d0d0" stroke-width="1"/>
    <rect x="70" y="80" width="50" height="55" fill="white" stroke="#d0d0d0" stroke-width="1"/>
    <!-- 第2行 -->
    <rect x="20" y="135" width="50" height="55" fill="white" stroke="#d0d0d0" stroke-width="1"/>
    <rect x="70" y="135" width="50" height="55" fill="white" stroke="#d0d0d0" stroke-width="1"/>
    <!-- 第3行 -->
    <rect x="20" y="190" width="50" height="55" fill="white" stroke="#d0d0d0" stroke-width="1"/>
    <rect x="70" y="190" width="50" height="55" fill="white" stroke="#d0d0d0" stroke-width="1"/>
    <!-- 第4行 -->
    <rect x="20" y="245" width="50" height="55" fill="white" stroke="#d0d0d0" stroke-width="1"/>
    <rect x="70" y="245" width="50" height="55" fill="white" stroke="#d0d0d0" stroke-width="1"/>
    <!-- 第5行 -->
    <rect x="20" y="300" width="50" height="55" fill="white" stroke="#d0d0d0" stroke-width="1"/>
    <rect x="70" y="300" width="50" height="55" fill="white" stroke="#d0d0d0" stroke-width="1"/>
    <!-- 第6行 -->
    <rect x="20" y="355" width="50" height="55" fill="white" stroke="#d0d0d0" stroke-width="1"/>
    <rect x="70" y="355" width="50" height="55" fill="white" stroke="#d0d0d0" stroke-width="1"/>
  </g>
  <!-- 表格外边框 -->
  <rect x="20" y="0" width="100" height="410" fill="none" stroke="#333" stroke-width="2"/>
</svg>)svg"));
    // x and y in two rows after a header column; the table runs 17 units
    // below the canvas, as the list has always shown it.
    pictures.insert(
        QStringLiteral("水平"),
        QString::fromUtf8(
            R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="500" height="140" viewBox="0 0 500 140">
  <!-- 表格背景 -->
  <rect x="0" y="57" width="410" height="100" fill="white" stroke="#d0d0d0" stroke-width="1"/>
  <!-- 表头行 -->
  <rect x="0" y="57" width="80" height="50" fill="#f0f0f0" stroke="#d0d0d0" stroke-width="1"/>
  <rect x="0" y="107" width="80" height="50" fill="#f0f0f0" stroke="#d0d0d0" stroke-width="1"/>
  <!-- 表头文字 - 保持字体方向不变 -->
  <text x="40" y="97" font-family="sans-serif" font-size="60" font-weight="bold" text-anchor="middle" fill="#333">x</text>
  <text x="40" y="142" font-family="sans-serif" font-size="60" font-weight="bold" text-anchor="middle" fill="#333">y</text>
  <!-- 数据行 -->
  <g id="data-rows">
    <!-- 第1行 -->
    <rect x="80" y="57" width="55" height="50" fill="white" stroke="#d0d0d0" stroke-width="1"/>
    <rect x="80" y="107" width="55" height="50" fill="white" stroke="#d0d0d0" stroke-width="1"/>
    <!-- 第2行 -->
    <rect x="135" y="57" width="55" height="50" fill="white" stroke="#d0d0d0" stroke-width="1"/>
    <rect x="135" y="107" width="55" height="50" fill="white" stroke="#d0d0d0" stroke-width="1"/>
    <!-- 第3行 -->
    <rect x="190" y="57" width="55" height="50" fill="white" stroke="#d0d0d0" stroke-width="1"/>
    <rect x="190" y="107" width="55" height="50" fill="white" stroke="#d0d0d0" stroke-width="1"/>
    <!-- 第4行 -->
    <rect x="245" y="57" width="55" height="50" fill="white" stroke="#d0d0d0" stroke-width="1"/>
    <rect x="245" y="107" width="55" height="50" fill="white" stroke="#d0d0d0" stroke-width="1"/>
    <!-- 第5行 -->
    <rect x="300" y="57" width="55" height="50" fill="white" stroke="#d0d0d0" stroke-width="1"/>
    <rect x="300" y="107" width="55" height="50" fill="white" stroke="#d0d0d0" stroke-width="1"/>
    <!-- 第6行 -->
    <rect x="355" y="57" width="55" height="50" fill="white" stroke="#d0d0d0" stroke-width="1"/>
    <rect x="355" y="107" width="55" height="50" fill="white" stroke="#d0d0d0" stroke-width="1"/>
  </g>
  <!-- 表格外边框 -->
  <rect x="0" y="57" width="410" height="100" fill="none" stroke="#333" stroke-width="2"/>
</svg>)svg"));
    // QMap keeps its entries sorted by key, not by insertion: "垂直" (U+5782) comes before "水平"
    // (U+6C34) when the map is walked, and swapping the two inserts above would not change that.
    return pictures;
}

} // namespace

// The reference stays valid until static objects are destroyed at exit, so a caller can hold it
// while the program runs. Looking up a text that is neither key with value() gives an empty
// string.
const QMap<QString, QString> &vle_svg_data()
{
    // A local static is initialised on the first call, and C++ makes other threads that arrive
    // meanwhile wait for it. If makePictures throws, the static stays uninitialised and the next
    // call tries again.
    static const QMap<QString, QString> pictures = makePictures();
    return pictures;
}

} // namespace kolmira::ui
