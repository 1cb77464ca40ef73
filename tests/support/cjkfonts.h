// SPDX-License-Identifier: GPL-3.0-or-later
// The program's CJK fonts in a test program, as the program registers them,
// so that renderings and text metrics do not depend on what the machine has
// installed besides.
#pragma once

#include <QString>

namespace kolmira::test {

// Registers the run folder's font files and maps the forms' family onto them;
// answers the family ("Noto Sans CJK SC"), or "" when the run folder has no
// fonts (a test that needs them then skips). Needs the application object.
QString useProgramFonts();

} // namespace kolmira::test
