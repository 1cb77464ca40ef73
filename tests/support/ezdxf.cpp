// SPDX-License-Identifier: GPL-3.0-or-later
#include "ezdxf.h"

#include <QProcess>

#include <algorithm>

namespace kolmira::test {

namespace {
const QString python = QStringLiteral("/usr/bin/python3");
}

bool ezdxfAvailable()
{
    static const bool available = [] {
        QProcess p;
        p.start(python, {QStringLiteral("-c"), QStringLiteral("import ezdxf")});
        return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit
               && p.exitCode() == 0;
    }();
    return available;
}

QString runPython(const QString &script, const QStringList &args, QString *error)
{
    QProcess p;
    p.start(python, QStringList{QStringLiteral("-c"), script} + args);
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (error)
            *error = QString::fromUtf8(p.readAllStandardError());
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString auditProblems(const QStringList &files)
{
    QProcess p;
    p.start(python,
            QStringList{QStringLiteral("-m"), QStringLiteral("ezdxf"), QStringLiteral("audit")}
                + files);
    if (!p.waitForFinished(300000))
        return QStringLiteral("audit did not finish");
    const QString out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList bad;
    for (const QString &l : lines)
        if (!l.startsWith(QLatin1String("auditing file: "))
            && l.trimmed() != QLatin1String("No errors found."))
            bad << l;
    const auto clean = std::count_if(lines.begin(), lines.end(), [](const QString &l) {
        return l.trimmed() == QLatin1String("No errors found.");
    });
    if (clean != files.size())
        bad << QStringLiteral("expected %1 clean reports in:\n%2").arg(files.size()).arg(out);
    return bad.join(QLatin1Char('\n'));
}

} // namespace kolmira::test
