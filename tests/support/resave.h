// SPDX-License-Identifier: GPL-3.0-or-later
// A drawing the program wrote, read back by the engine and written again: a
// user who opens a sheet in the viewer and saves it gets the very bytes the
// program wrote.
#pragma once

#include <QString>

namespace kolmira::test {

// "" when writing what the engine reads from the file gives the file's
// bytes again; else where the two first differ (the line, both values, the
// entity and group code it stands in), or why the file could not be read.
QString resaveDifference(const QString &file);

} // namespace kolmira::test
