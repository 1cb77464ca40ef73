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
#include "cad/render.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStringList>

#include <cmath>
#include <memory>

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
// difference; "" when it does not. Looked at: the independent reader's
// audit, the six aligned dimensions, the two dead-zone arcs, the chords and
// calming lines with the joints, the two centre lines, the frame (one
// reference, the maker's mark, nested in it) with "1:SC" and "26" and no
// "factor" or "XX" left, and one circle of d0 per hole besides the tray's.
inline QString trayLayoutProblems(const QString &file, const test::DrawingCensus &c,
                                  const TrayLayoutExpected &x)
{
    QStringList problems;
    auto expect = [&problems](bool holds, const QString &what) {
        if (!holds)
            problems << what;
    };
    if (test::ezdxfAvailable())
        problems << test::auditProblems(file);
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
