// SPDX-License-Identifier: GPL-3.0-or-later
// What the tray layout's frames are called and which fields they carry. The
// frames are made by the template generator (tools/make_templates) and
// filled by the drawing job (titleblock.h); both take the names from here.
// Everything is inline: the generator includes this header without linking
// the tray module.
#pragma once

#include <QString>

namespace kolmira::tray {

// The frame block of the A size a (1 … 4): "TBC1" … "TBC4".
inline QString trayFrameBlock(int a)
{
    return QStringLiteral("TBC") + QString::number(a);
}

// The title block's scale field, filled with "1:" + the scale factor, and
// its drawing-number field.
inline const QString scaleField = QStringLiteral("factor");
inline const QString drawingNumberField = QStringLiteral("XX");

} // namespace kolmira::tray
