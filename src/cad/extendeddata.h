// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's own extended data (DXF XDATA of its application) that an
// entity was read with and that tied it to nothing the engine builds: a text
// or leader written apart from a dimension that the file no longer holds, or
// that names something else. Such an entity is an ordinary one; a save
// writes its data again with it, so that nothing another program left is
// lost.
#pragma once

#include <QList>
#include <QString>

namespace kolmira::cad {

class Entity;

struct ExtendedDataItem
{
    int code = 1000; // 1000–1071, the XDATA group code
    QString value;   // as read; not used for a handle (1005)
    // A handle names an entity: the one the file's handle named, or none.
    // Handles are given anew on every save, so it is written as that
    // entity's new handle, or as 0 when the entity is not saved with it.
    const Entity *target = nullptr;
};

using ExtendedData = QList<ExtendedDataItem>;

} // namespace kolmira::cad
