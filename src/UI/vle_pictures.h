// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of the two VLE workbook arrangements in the import window's
// drop-down list: a small table with the header cells "x" and "y" and six
// data cells beside each, in two columns under a header row ("垂直") or in two
// rows after a header column ("水平").
#pragma once

#include <QMap>
#include <QString>

namespace kolmira::ui {

// Arrangement text to SVG document text.
const QMap<QString, QString> &vle_svg_data();

} // namespace kolmira::ui
