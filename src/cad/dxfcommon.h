// SPDX-License-Identifier: GPL-3.0-or-later
// String rules shared by the DXF writer and reader.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

namespace kolmira::cad::dxf {

// The application name of the engine's own XDATA.
inline constexpr char appName[] = "KOLMIRA";
// The engine's XDATA of a dimension whose text is written apart from it (as
// a text and a leader of their own, the way other readers draw it as meant):
// on the dimension its own text override, on the text and leader the
// dimension's handle.
inline constexpr char dimensionTextApart[] = "DIMTEXT";
// The XRECORDs (and their dictionary) holding the engine's multileader styles.
inline constexpr char mleaderStyleRecord[] = "KOLMIRA_MLEADERSTYLE";

// Angles: a file holds degrees, the drawing model radians. The reader takes
// radiansFromDegrees of what it reads; the writer writes degreesForFile, the
// degrees that this converts back to themselves, so that a drawing read back
// and written again keeps its bytes.
double radiansFromDegrees(double degrees);
double degreesForFile(double radians);

// A value line: UTF-8; control characters as ^X (X = c + 64), a caret as "^ ".
QByteArray encodeString(const QString &value);
// The reverse; invalid UTF-8 becomes U+FFFD.
QString decodeString(QByteArrayView value);

// A string as XDATA strings (1000) take it, each at most 255 bytes as
// written (encodeString), cut only between characters and never inside an
// escape; decoded one by one and joined they give value again. One empty
// string for an empty value.
QList<QByteArray> xdataStrings(const QString &value);

// Plain text → MTEXT contents: \ { } escaped, line breaks as \P.
QString escapeMText(const QString &plain);
// MTEXT contents → plain text: escapes resolved, \P as '\n', formatting
// codes (\H…; \f…; \C…; \S…; braces) removed.
QString unescapeMText(const QString &contents);
// Pieces of at most 250 code points, never split after a backslash or
// inside a surrogate pair.
QStringList mtextChunks(const QString &contents);

} // namespace kolmira::cad::dxf
