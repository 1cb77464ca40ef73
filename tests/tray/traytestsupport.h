// SPDX-License-Identifier: GPL-3.0-or-later
// Shared pieces of the tray drawing tests: a drawing made in code with what
// the tray template gives the routines, the start form's tray, a census of
// a saved drawing (tests/support), a picture of the sheet and a few file
// helpers.
#pragma once

#include "support/artifacts.h"
#include "support/census.h"
#include "support/drawingrows.h"
#include "support/ezdxf.h"
#include "support/filebytes.h"
#include "support/scratchfolder.h"

#include "tray/job/trayconf.h"

#include "cad/cad.h"
#include "cad/dimensiontext.h"
#include "cad/render.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QStringList>

#include <cmath>
#include <memory>
#include <vector>

namespace traytest {

using namespace kolmira;

inline QString current()
{
    return QStringLiteral("塔板");
}

// The template's layers, a dimension style "tb1-<factor>" and, for each
// sheet, a frame block "TBC<n>": a 10 mm line from its base point along x,
// the fields "factor" and "XX" and one fixed text.
inline std::unique_ptr<cad::Document> makeDocument(int factor = 8)
{
    auto doc = std::make_unique<cad::Document>();
    cad::Document &d = *doc;
    d.linetypes().item(QStringLiteral("CENTER")).setPattern({16.0, -3.0, 2.0, -3.0});
    for (const char *name : {"点划线", "中心线"})
        d.layers().add(QString::fromUtf8(name), &d.linetypes().item(QStringLiteral("CENTER")));
    d.layers().add(QStringLiteral("标注"), &d.linetypes().item(QStringLiteral("Continuous")));
    d.setActiveLayer(d.layers().add(current(), &d.linetypes().item(QStringLiteral("Continuous"))));
    cad::TextStyle &cjk = d.textStyles().item(cad::Document::cjkTextStyleName());
    d.setActiveTextStyle(cjk);
    cad::DimStyle &style = d.dimStyles().add(QStringLiteral("tb1-%1").arg(factor), &cjk);
    style.setLinearFactor(factor);
    style.setTextHeight(3.5);
    style.setDecimals(1);
    d.setActiveDimStyle(style);
    for (int a = 1; a <= 4; ++a) {
        cad::Block &frame = d.blocks().add(QStringLiteral("TBC%1").arg(a), &d);
        frame.addLine({0, 0, 0}, {10, 0, 0});
        frame.addText(QStringLiteral("factor"), {20, 5, 0}, 3.5);
        frame.addText(QStringLiteral("XX"), {40, 5, 0}, 3.5);
        frame.addText(QStringLiteral("塔板布置图"), {60, 5, 0}, 5);
    }
    return doc;
}

// The tray page's start form with the fields a user must type: D 1000,
// Wc 50, Wd 150, Ws = Ws' 70, one piece; in line, d0 5, t 15, centre "A".
inline tray::TabanConf startTaban()
{
    return {1000, 50, 150, 70, 70, 1};
}

inline tray::HolesConf holesOf(const QString &arrangement, double d0, double t, double tPrime,
                               double hPrime, const QString &cat = QStringLiteral("A"))
{
    tray::HolesConf holes;
    holes.arrangement = arrangement;
    holes.staggered = {t, d0, cat};
    holes.inLine = holes.staggered;
    holes.isosceles = {d0, tPrime, hPrime, cat};
    return holes;
}

inline tray::HolesConf startHoles()
{
    return holesOf(QStringLiteral("正三角顺排"), 5, 15, 0, 0);
}

// What every saved tray layout shows.
struct TrayLayoutExpected
{
    QStringList dimensions; // chord, D, Wd, Ws, Ws', Wc, as they read
    int joints = 0;         // joint lines between the pieces
    int SCfactor = 1;
    int holes = 0; // the holes the job counted
    double D = 0;
    double d0 = 0;
};

// How the saved drawing c (read from file) differs from x, one line per
// difference; "" when it does not. Looked at: the six aligned dimensions,
// the two dead-zone arcs, the chords and calming lines with the joints, the
// two centre lines, the frame (one reference, the maker's mark, nested in
// it) with "1:SC" and "26" and no "factor" or "XX" left, and one circle of
// d0 per hole besides the tray's. (The independent reader's audit is the
// reader cases' own.)
inline QString trayLayoutProblems(const test::DrawingCensus &c, const TrayLayoutExpected &x)
{
    QStringList problems;
    auto expect = [&problems](bool holds, const QString &what) {
        if (!holds)
            problems << what;
    };
    expect(c.count(QStringLiteral("AcDbAlignedDimension")) == 6,
           QStringLiteral("aligned dimensions: %1")
               .arg(c.count(QStringLiteral("AcDbAlignedDimension"))));
    expect(c.dimensionTexts == x.dimensions,
           QStringLiteral("dimensions read: ") + c.dimensionTexts.join(QLatin1Char(' ')));
    expect(c.count(QStringLiteral("AcDbArc")) == 2,
           QStringLiteral("arcs: %1").arg(c.count(QStringLiteral("AcDbArc"))));
    expect(c.byLayer.value(QStringLiteral("点划线")) == 2,
           QStringLiteral("centre lines: %1").arg(c.byLayer.value(QStringLiteral("点划线"))));
    expect(c.count(QStringLiteral("AcDbBlockReference")) == 1,
           QStringLiteral("block references: %1").arg(c.count(QStringLiteral("AcDbBlockReference"))));
    int outlineLines = 0;
    int holeCircles = 0;
    const double trayRadius = x.D / 2 / x.SCfactor;
    for (cad::Entity *e : c.doc->modelSpace().entities()) {
        if (e->as<cad::Line>() && e->layer() == current())
            ++outlineLines;
        if (const auto *circle = e->as<cad::Circle>(); circle && circle->radius() < trayRadius) {
            ++holeCircles;
            expect(qFuzzyCompare(circle->radius(), x.d0 / 2 / x.SCfactor),
                   QStringLiteral("hole radius %1").arg(circle->radius()));
        }
    }
    expect(outlineLines == 4 + x.joints, QStringLiteral("outline lines: %1").arg(outlineLines));
    expect(c.circles == x.holes + 1 && holeCircles == x.holes,
           QStringLiteral("circles: %1 for %2 holes").arg(c.circles).arg(x.holes));
    expect(c.texts.contains(QStringLiteral("1:%1").arg(x.SCfactor)), QStringLiteral("no scale"));
    expect(c.texts.contains(QStringLiteral("26")), QStringLiteral("no \"26\""));
    for (const QString &t : c.texts)
        expect(!t.contains(QStringLiteral("factor")) && !t.contains(QStringLiteral("XX")),
               QStringLiteral("field left: ") + t);
    problems.removeAll(QString());
    problems.removeDuplicates();
    return problems.join(QLatin1Char('\n'));
}

// The dimension texts that a line, arc, circle or polyline of the sheet, or
// a line of another dimension, runs through, by the engine's measure of the
// text: one line each, naming the text and what crosses it; "" when none.
inline QString dimensionTextsCrossed(const cad::Block &space)
{
    struct Segment
    {
        cad::Point3 a, b;
        QString what;
    };
    std::vector<Segment> segments;
    std::vector<std::pair<const cad::Circle *, QString>> circles;
    const auto chords = [&](const cad::Arc &arc) {
        const int n = 720;
        const auto at = [&](int i) {
            const double a = arc.startAngle() + arc.totalAngle() * i / n;
            return arc.center() + cad::Point3{std::cos(a), std::sin(a), 0} * arc.radius();
        };
        for (int i = 0; i < n; ++i)
            segments.push_back({at(i), at(i + 1), QStringLiteral("arc")});
    };
    std::vector<const cad::Dimension *> dims;
    for (const cad::Entity *e : space.entities()) {
        if (const auto *l = e->as<cad::Line>())
            segments.push_back(
                {l->startPoint(), l->endPoint(), QStringLiteral("line ") + l->layer()});
        else if (const auto *a = e->as<cad::Arc>())
            chords(*a);
        else if (const auto *c = e->as<cad::Circle>())
            circles.push_back({c, QStringLiteral("circle r %1").arg(c->radius())});
        else if (const auto *d = e->as<cad::Dimension>())
            dims.push_back(d);
    }
    QStringList crossed;
    for (const cad::Dimension *d : dims) {
        const cad::Extents box = cad::dimensionTextBox(*d);
        const QString name = QStringLiteral("“%1” (%2, %3)")
                                 .arg(d->measurementText())
                                 .arg(box.center().x, 0, 'f', 1)
                                 .arg(box.center().y, 0, 'f', 1);
        for (const Segment &s : segments)
            if (cad::segmentCrossesBox(s.a, s.b, box))
                crossed << name + QStringLiteral(" crossed by ") + s.what;
        for (const auto &[c, what] : circles)
            if (cad::circleCrossesBox(c->center(), c->radius(), box))
                crossed << name + QStringLiteral(" crossed by ") + what;
        for (const cad::Dimension *other : dims) {
            if (other == d)
                continue;
            const cad::DimensionGeometry g = other->geometry();
            const bool hit = (g.hasExtension1 && cad::segmentCrossesBox(g.ext1Start, g.ext1End, box))
                             || (g.hasExtension2
                                 && cad::segmentCrossesBox(g.ext2Start, g.ext2End, box))
                             || cad::segmentCrossesBox(g.foot1, g.foot2, box)
                             || (g.hasTextLeader
                                 && cad::segmentCrossesBox(g.textLeader[0], g.textLeader[1], box));
            if (hit)
                crossed << name + QStringLiteral(" crossed by the dimension “")
                               + other->measurementText() + QStringLiteral("”");
        }
    }
    crossed.removeDuplicates();
    return crossed.join(QLatin1Char('\n'));
}

// The same read by the independent reader: each dimension text's box as
// ezdxf's bbox gives it, shrunk by 5% about its middle, against the lines,
// arcs, circles and polylines of model space and the lines of the other
// dimensions. "" when none crosses; null when the reader failed (*error).
inline QString ezdxfDimensionTextsCrossed(const QString &file, QString *error)
{
    static const QString script = test::sheetCheckImport() + QStringLiteral(R"(
import math
import ezdxf
from ezdxf import bbox
from sheetcheck import runs_through

doc = ezdxf.readfile(sys.argv[1])
msp = doc.modelspace()

def flat(e):
    t = e.dxftype()
    if t == 'LINE':
        return [(e.dxf.start, e.dxf.end)]
    if t in ('ARC', 'CIRCLE'):
        pts = list(e.flattening(0.001))
        if t == 'CIRCLE':
            pts.append(pts[0])
        return list(zip(pts, pts[1:]))
    if t in ('LWPOLYLINE', 'POLYLINE'):
        pts = list(e.points()) if t == 'POLYLINE' else [p[:2] for p in e.get_points()]
        if e.closed:
            pts.append(pts[0])
        return list(zip(pts, pts[1:]))
    return []

# A text the engine writes apart from its dimension (with its leader) names
# the dimension in its own data: it is that dimension's.
def apart_of(e):
    if e.dxftype() in ('MTEXT', 'LINE') and e.has_xdata('KOLMIRA'):
        for code, value in e.get_xdata('KOLMIRA'):
            if code == 1005:
                return value
    return None
apart = {}
for e in msp:
    owner = apart_of(e)
    if owner:
        apart.setdefault(owner, []).append(e)
dims = [e for e in msp if e.dxftype() == 'DIMENSION']
parts = {d.dxf.handle: list(d.virtual_entities()) + apart.get(d.dxf.handle, []) for d in dims}
boxes = []
for d in dims:
    texts = [v for v in parts[d.dxf.handle] if v.dxftype() in ('MTEXT', 'TEXT')]
    if not texts:
        print('dimension %s without a text' % d.dxf.handle)
        continue
    box = bbox.extents(texts)
    c, s = box.center, box.size * 0.95 / 2
    name = '%s (%.1f, %.1f)' % (texts[0].plain_text() if texts[0].dxftype() == 'MTEXT' else texts[0].dxf.text, c.x, c.y)
    boxes.append((d, name, (c.x - s.x, c.y - s.y, c.x + s.x, c.y + s.y), set()))

# A box holding every chord flat() gives of e, a little larger; None when
# not known without flattening. The sheet's tens of thousands of holes are
# mostly far from every text: what cannot reach a text box is not flattened.
def bounds(e):
    t = e.dxftype()
    if t == 'CIRCLE':
        c, r = e.dxf.center, e.dxf.radius
        x0, y0, x1, y1 = c.x - r, c.y - r, c.x + r, c.y + r
    elif t == 'LINE':
        a, b = e.dxf.start, e.dxf.end
        x0, y0, x1, y1 = min(a.x, b.x), min(a.y, b.y), max(a.x, b.x), max(a.y, b.y)
    else:
        return None
    m = 1e-6 * (1 + max(abs(x0), abs(y0), abs(x1), abs(y1)))
    return (x0 - m, y0 - m, x1 + m, y1 + m)

def reaches(b, box):
    return b is None or (b[0] <= box[2] and b[2] >= box[0] and b[1] <= box[3] and b[3] >= box[1])

for e in msp:
    if e.dxftype() == 'DIMENSION':
        continue
    owner = apart_of(e)
    if owner and e.dxftype() == 'MTEXT':
        continue
    b = bounds(e)
    near = [k for k in boxes if reaches(b, k[2]) and k[0].dxf.handle != owner]
    if not near:
        continue
    what = e.dxftype() + (' of ' + owner if owner else '')
    for a, z in flat(e):
        for k in near:
            if runs_through(a, z, k[2]):
                k[3].add(what)
lines = {d.dxf.handle: [s for v in parts[d.dxf.handle] for s in flat(v)] for d in dims}
for d, name, box, hits in boxes:
    for other in dims:
        if other is d:
            continue
        if any(runs_through(a, z, box) for a, z in lines[other.dxf.handle]):
            hits.add('DIMENSION ' + other.dxf.handle)
    for h in sorted(hits):
        print(name, 'crossed by', h)
print('read')
)");
    const QString read = test::runPython(script, {file}, error);
    const QString end = QStringLiteral("read\n");
    if (!read.endsWith(end))
        return QString();
    return read.chopped(end.size());
}

// The dimension texts of a saved drawing (the file's bytes) that are
// written apart from their dimensions, as a text of their own, with no
// leader of their own beside them: one line each; "" when every text
// written apart has its leader. On a tray sheet every such text has left
// its line.
inline QString apartTextsWithoutLeader(const QByteArray &file)
{
    const QList<QByteArray> lines = file.split('\n');
    struct Piece
    {
        QByteArray text;
        bool line = false;
    };
    QMap<QByteArray, Piece> pieces; // by the handle of their dimension
    QByteArray type, text, named;
    bool own = false, marked = false;
    const auto close = [&] {
        if (marked && !named.isEmpty() && (type == "MTEXT" || type == "LINE")) {
            Piece &p = pieces[named];
            if (type == "LINE")
                p.line = true;
            else
                p.text = text;
        }
        text.clear();
        named.clear();
        own = marked = false;
    };
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        const int code = lines[i].trimmed().toInt();
        const QByteArray value = lines[i + 1].trimmed();
        if (code == 0) {
            close();
            type = value;
        } else if (code == 1001) {
            own = value == "KOLMIRA";
        } else if (own && code == 1000 && value == "DIMTEXT") {
            marked = true;
        } else if (own && code == 1005) {
            named = value;
        } else if (!own && (code == 1 || code == 3) && type == "MTEXT") {
            text += value;
        }
    }
    QStringList found;
    for (auto it = pieces.cbegin(); it != pieces.cend(); ++it)
        if (!it->line)
            found << QStringLiteral("“%1” written apart without its leader")
                         .arg(QString::fromUtf8(it->text));
    return found.join(QLatin1Char('\n'));
}

// A picture of the sheet at 300 dpi with the lineweights a plot has.
inline QImage sheetPicture(const cad::Document &doc)
{
    constexpr double ppm = 300 / 25.4;
    const cad::Extents e = doc.extents();
    cad::RenderOptions options;
    options.pixelsPerMillimetre = ppm;
    options.plotting = true;
    return cad::renderImage(doc,
                            QSize(int(std::ceil(e.width() * ppm)), int(std::ceil(e.height() * ppm))),
                            options);
}

// The drawing and its picture, name.dxf and name.png, for a person to look
// at after the run; true when no folder is named or both are written.
inline bool keepDrawing(const QString &file, const cad::Document &doc, const QString &name)
{
    if (!test::keepArtifact(file, name + QStringLiteral(".dxf")))
        return false;
    const QString dir = qEnvironmentVariable("KOLMIRA_ARTIFACTS_DIR");
    return dir.isEmpty()
           || sheetPicture(doc).save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// The shared file helpers, under the names the tray tests use.
using test::fileHash;
using test::rewriteFile;
using test::writeFile;

} // namespace traytest
