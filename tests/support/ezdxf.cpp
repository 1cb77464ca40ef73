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

QString ezdxfLegibilityProblems(const QString &file, double maxShare)
{
    // The frame is on its own layer, its fields single-line texts; the
    // column's labels are multi-line texts, its circles on the outline layer.
    static const QString script = QStringLiteral(R"(
import sys, ezdxf
from ezdxf import bbox
doc = ezdxf.readfile(sys.argv[1])
share = float(sys.argv[2])
def box(e):
    b = bbox.extents([e])
    return (b.extmin.x, b.extmin.y, b.extmax.x, b.extmax.y) if b.has_data else None
texts, circles = [], []
for e in doc.modelspace():
    kind = e.dxftype()
    if e.dxf.layer == '图框' or kind == 'TEXT':
        continue
    if kind == 'MTEXT':
        texts.append((id(e), 'label', e.plain_text(), box(e)))
    elif kind in ('DIMENSION', 'MULTILEADER'):
        for v in e.virtual_entities():
            if v.dxftype() in ('MTEXT', 'TEXT'):
                s = v.plain_text() if v.dxftype() == 'MTEXT' else v.dxf.text
                texts.append((id(e), 'dimension' if kind == 'DIMENSION' else 'callout', s, box(v)))
    elif kind == 'CIRCLE' and e.dxf.layer == '设备轮廓线':
        circles.append((e.dxf.center.x, e.dxf.center.y, e.dxf.radius))
texts = [t for t in texts if t[3]]
def area(b):
    return max(0.0, b[2] - b[0]) * max(0.0, b[3] - b[1])
def at(b):
    return '(%.1f, %.1f)' % ((b[0] + b[2]) / 2, (b[1] + b[3]) / 2)
for i in range(len(texts)):
    for j in range(i + 1, len(texts)):
        if texts[i][0] == texts[j][0]:
            continue
        a, b = texts[i][3], texts[j][3]
        w = min(a[2], b[2]) - max(a[0], b[0])
        h = min(a[3], b[3]) - max(a[1], b[1])
        small = min(area(a), area(b))
        if w > 0 and h > 0 and small > 0 and w * h > share * small:
            print('texts overlap: %r %s / %r %s' % (texts[i][2], at(a), texts[j][2], at(b)))
for _, kind, s, b in texts:
    if kind == 'dimension':
        continue
    for cx, cy, r in circles:
        nx, ny = min(max(cx, b[0]), b[2]), min(max(cy, b[1]), b[3])
        near = ((nx - cx) ** 2 + (ny - cy) ** 2) ** 0.5
        far = max(((x - cx) ** 2 + (y - cy) ** 2) ** 0.5 for x in (b[0], b[2]) for y in (b[1], b[3]))
        if near < r < far:
            print('text across a circle: %r %s, circle at (%.1f, %.1f)' % (s, at(b), cx, cy))
print('read')
)");
    QString error;
    const QString out = runPython(script, {file, QString::number(maxShare)}, &error);
    if (!out.trimmed().endsWith(QStringLiteral("read")))
        return QStringLiteral("ezdxf could not read the drawing: ") + error;
    return out.trimmed().chopped(4).trimmed();
}

} // namespace kolmira::test
