// SPDX-License-Identifier: GPL-3.0-or-later
// DXF in and out (ASCII, AC1027, UTF-8). The writer emits the full file
// skeleton, gives every dimension its geometry block and writes multileaders
// as LEADER + MTEXT; the reader reads all of that back and treats its input
// as untrusted (bounds and types checked, CadError on anything it cannot
// make sense of, never a crash).
//
// A dimension text written apart (a text and a leader of their own, each
// naming its dimension by handle) joins the dimension it fits, by where it
// stands or what it says, the handle it names tried first (dxfpieces.h:
// other programs' saves do not keep handles), with the text and place
// another program gave it. A piece that fits no dimension is the text or
// line it is, saved again with the engine's data it carried. A dimension
// that no piece gives its text back had it deleted in another program: it
// shows the blank of its own text field, as that program showed it, and is
// saved without a text. A blank text is never written apart.
//
// A leader read without the engine's data keeps the geometry the file holds:
// its last segment is its landing, its text stays where the file puts it,
// its arrow is its dimension style's. Angles are written in degrees that
// read back to themselves, a text's direction as it was read: a drawing read
// back and written again keeps its bytes.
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
