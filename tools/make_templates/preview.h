// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the generated templates, to look at the frames as the jobs
// will fill them. Needs a QGuiApplication (fonts).
#pragma once

#include <QString>

namespace kolmira::templates {

// Reads the templates back from templateDir and writes PNG files into
// outputDir: every frame with its fields filled by long sample values, the
// tables of the condition frames enlarged, a rough column framed as the
// condition job frames it and the tray frames (these also as DXF, for other
// viewers), the tray symbols and the diagram.
// Throws cad::CadError when a template cannot be read or a picture not saved.
void writePreviews(const QString &templateDir, const QString &outputDir);

} // namespace kolmira::templates
