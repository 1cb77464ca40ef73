// SPDX-License-Identifier: GPL-3.0-or-later
// The independent reader of the drawings: Debian's python3-ezdxf, run by
// Debian's own interpreter (not whatever python3 comes first on PATH).
#pragma once

#include <QString>
#include <QStringList>

namespace kolmira::test {

// Whether ezdxf can be imported; asked once per process.
bool ezdxfAvailable();

// Runs a Python script with the arguments; answers its standard output, or
// a null string when it failed (its standard error in *error).
QString runPython(const QString &script, const QStringList &args = {}, QString *error = nullptr);

// "" when ezdxf's audit reports no errors and applies no fixes for every file
// (exactly "auditing file: ..." and "No errors found." for each), else what
// it printed.
QString auditProblems(const QStringList &files);
inline QString auditProblems(const QString &file)
{
    return auditProblems(QStringList{file});
}

} // namespace kolmira::test
