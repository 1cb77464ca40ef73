// SPDX-License-Identifier: GPL-3.0-or-later
#include "dimensionheights.h"

#include "ezdxf.h"

#include <cmath>

namespace kolmira::test {

namespace {

bool sameHeight(double a, double b)
{
    return std::abs(a - b) <= 1e-6 * std::max(1.0, std::abs(b));
}

} // namespace

QStringList dimensionHeightFindings(const cad::Block &space, double minimum)
{
    QStringList findings;
    for (const cad::Entity *e : space.entities()) {
        const auto *d = e->as<cad::Dimension>();
        if (!d)
            continue;
        const cad::DimensionGeometry g = d->geometry();
        const QString name = QStringLiteral("“%1” (%2, %3)")
                                 .arg(g.text)
                                 .arg(g.textMiddle.x, 0, 'f', 1)
                                 .arg(g.textMiddle.y, 0, 'f', 1);
        const cad::DimStyle *style = d->styleRecord();
        if (!style) {
            findings << name + QStringLiteral(": no dimension style");
            continue;
        }
        if (d->hasTextHeightOverride())
            findings << name
                            + QStringLiteral(": a text height of its own, %1").arg(d->textHeight());
        const double styled = style->textHeight() * style->overallScale();
        if (!sameHeight(g.textHeight, styled))
            findings << name
                            + QStringLiteral(": drawn at %1, its style %2 says %3")
                                  .arg(g.textHeight)
                                  .arg(style->name())
                                  .arg(styled);
        if (g.textHeight < minimum - 1e-9)
            findings << name + QStringLiteral(": %1 mm, under %2").arg(g.textHeight).arg(minimum);
    }
    return findings;
}

QString ezdxfDimensionHeightProblems(const QString &file, double minimum, QString *error)
{
    static const QString script = QStringLiteral(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
minimum = float(sys.argv[2])
# A text the engine writes apart from its dimension, as an entity of its own
# naming the dimension in its data.
apart = {}
for t in doc.modelspace().query('MTEXT'):
    if not t.has_xdata('KOLMIRA'):
        continue
    tags = list(t.get_xdata('KOLMIRA'))
    if any(c == 1000 and v == 'DIMTEXT' for c, v in tags):
        for c, v in tags:
            if c == 1005:
                apart.setdefault(v.upper(), []).append(t)
for e in doc.modelspace().query('DIMENSION'):
    name = e.dxf.get('dimstyle', 'Standard')
    style = doc.dimstyles.get(name)
    if style is None:
        print('dimension in a missing style %r' % name)
        continue
    scale = style.dxf.get('dimscale', 1.0) or 1.0
    styled = style.dxf.get('dimtxt', 2.5) * scale
    own = e.override().dimstyle_attribs
    if 'dimtxt' in own or 'dimscale' in own:
        print('dimension %r in %s carries its own height: %r' % (e.dxf.get('text', ''), name, own))
    block = e.get_geometry_block()
    drawn = []
    if block is not None:
        for v in block:
            if v.dxftype() == 'MTEXT':
                drawn.append((v.plain_text(), v.dxf.char_height, v.dxf.insert))
            elif v.dxftype() == 'TEXT':
                drawn.append((v.dxf.text, v.dxf.height, v.dxf.insert))
    for v in apart.get(e.dxf.handle.upper(), []):
        drawn.append((v.plain_text(), v.dxf.char_height, v.dxf.insert))
    if not drawn:
        print('dimension in %s draws no text' % name)
    for text, height, at in drawn:
        where = '%r (%.1f, %.1f)' % (text, at.x, at.y)
        if abs(height - styled) > 1e-6 * max(1.0, styled):
            print('%s drawn at %g, its style %s says %g' % (where, height, name, styled))
        if height < minimum - 1e-9:
            print('%s at %g mm, under %g' % (where, height, minimum))
print('read')
)");
    QString failure;
    const QString out = runPython(script, {file, QString::number(minimum)}, &failure);
    if (!out.trimmed().endsWith(QStringLiteral("read"))) {
        if (error)
            *error = QStringLiteral("ezdxf could not read the drawing: ") + failure;
        return {};
    }
    return out.trimmed().chopped(4).trimmed();
}

} // namespace kolmira::test
