// SPDX-License-Identifier: GPL-3.0-or-later
// Independent readers for the ooxml tests: Debian's python3-docx and
// python3-openpyxl, run by Debian's own interpreter through test::runPython.
#pragma once

#include "support/ezdxf.h"

#include <QString>

namespace kolmira::ooxml::test {

using kolmira::test::runPython;

// Whether /usr/bin/python3 can import the module.
inline bool pythonModuleAvailable(const QString &module)
{
    return !runPython(QStringLiteral("import ") + module).isNull();
}

} // namespace kolmira::ooxml::test
