// SPDX-License-Identifier: GPL-3.0-or-later
// DXF in and out (ASCII, AC1027, UTF-8). The writer emits the full file
// skeleton, gives every dimension its geometry block and writes multileaders
// as LEADER + MTEXT; the reader reads all of that back and treats its input
// as untrusted (bounds and types checked, CadError on anything it cannot
// make sense of, never a crash). A dimension text written apart (a text and
// a leader of their own, each naming its dimension by handle) joins its
// dimension again, with the text and place another program gave it; a piece
// that names no such dimension is the text or line it is, and is saved
// again with the engine's data it carried.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>

class QIODevice;

namespace kolmira::cad {

class Document;

namespace dxf {

// Streams the drawing to a device. CadError when the device refuses data.
void write(const Document &document, QIODevice &device);
// Writes a file through QSaveFile: on any failure the file at path is left as
// it was and CadError names the path.
void save(const Document &document, const QString &path);
// Parses a whole DXF file held in memory. sourceName is used in messages.
std::unique_ptr<Document> read(QByteArrayView data, const QString &sourceName);
// Reads a file: CadError naming it when it is missing or unreadable.
std::unique_ptr<Document> load(const QString &path);

} // namespace dxf
} // namespace kolmira::cad
