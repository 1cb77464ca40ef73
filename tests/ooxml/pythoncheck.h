// SPDX-License-Identifier: GPL-3.0-or-later
// Independent readers for the ooxml tests: Debian's python3-docx and
// python3-openpyxl, run under /usr/bin/python3 (not whatever python3 is
// first on PATH).
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace kolmira::ooxml::test {

inline bool python_module_available(const QString &module)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"), QStringLiteral("import ") + module});
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Runs a script under Debian's interpreter; answers its standard output, or a
// null string when it failed (its standard error in *error).
inline QString run_python(const QString &script, const QStringList &args, QString *error)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = QString::fromUtf8(p.readAllStandardError());
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace kolmira::ooxml::test
