// SPDX-License-Identifier: GPL-3.0-or-later
// Independent readers for the ooxml tests: Debian's python3-docx and
// python3-openpyxl, run by Debian's own interpreter through test::runPython.
#pragma once

#include "support/ezdxf.h"

#include <QProcess>
#include <QString>

namespace kolmira::ooxml::test {

using kolmira::test::runPython;

// Whether /usr/bin/python3 can import the module.
inline bool pythonModuleAvailable(const QString &module)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"), QStringLiteral("import ") + module});
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace kolmira::ooxml::test
