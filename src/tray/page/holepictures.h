// SPDX-License-Identifier: GPL-3.0-or-later
// The sketches of the two picture drop-downs of the tray page: the centre
// patterns "A" and "B" and the three hole arrangements, each an SVG document
// keyed by the item text it illustrates.
#pragma once

#include <QMap>
#include <QString>

namespace kolmira::tray {

// Keys: "A", "B", "正三角叉排", "正三角顺排", "等腰三角叉排".
const QMap<QString, QString> &tb_svg_data();

} // namespace kolmira::tray
