// SPDX-License-Identifier: GPL-3.0-or-later
// What a checking engineer red-lines on a reduced drawing, as findings: text
// boxes over each other, a text across a circle or across another text's
// leader, a text over an outline, a label not at its paper height, anything
// outside the drawing area (the frame's inner border less its tables). All
// measures are sheet millimetres; the drawing is read as it will be printed.
#pragma once

#include "cad/cad.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace kolmira::test {

struct LegibilityRules
{
    // Entities that belong to the sheet frame and its tables: not checked.
    std::function<bool(const cad::Entity &)> isFrame = [](const cad::Entity &) { return false; };
    double labelHeight = 3.5;    // every text, call-out and dimension text
    double tolerance = 0.1;      // overlaps smaller than this do not count
    cad::Extents inner;          // empty: not checked
    QList<cad::Extents> keepOff; // tables and title block
    QSet<QString> outlineLayers; // lines no text may cross
};

// One text on the sheet: what it says and the box it takes.
struct SheetText
{
    const cad::Entity *entity = nullptr;
    QString text;
    cad::Extents box;
};

// The texts of the drawing outside the frame: texts, multi-line texts,
// call-out texts and dimension texts, each with its box.
QList<SheetText> sheetTexts(const cad::Block &space, const LegibilityRules &rules);

// Every finding, one line each, naming the texts and where they are; empty
// when a checker would sign the sheet.
QStringList legibilityFindings(const cad::Block &space, const LegibilityRules &rules);

// The lines that run through a dimension's text or a tray number (a
// multi-line text of digits), by the engine's measure of the texts, each box
// shrunk by the share shrink about its middle: outlines, centre and dashed
// lines, call-out leaders, texts' leaders and the lines of other dimensions
// (curves flattened). One finding a line each; empty when none does.
QStringList linesThroughFigures(const cad::Block &space, const LegibilityRules &rules,
                                double shrink = 0.05);

// The call-outs' tips (a number hung from another's landing left out): one
// finding for two tips closer than spacing (unless the parts they end on
// hold no two points that far apart, and the tips stand within a
// millimetre of the farthest that do), and one for a tip within
// offOthers of a line that another call-out's tip ends on and its own does
// not (the column's axis, which every part on it stands on, left out).
QStringList calloutTipFindings(const cad::Block &space, const LegibilityRules &rules,
                               double spacing, double offOthers);

// A box shrunk by the share about its middle: what a line may touch of a
// text and still not be read through it (5% of its width and height).
cad::Extents shrunkBox(const cad::Extents &box, double share);

// The rules of a legible condition sheet, as a checking engineer red-lines
// it; each is measured by the engine's boxes here and by ezdxf's in
// tests/support/sheetcheck.py (the same definitions, the same names). A
// label is one tag, one tray number, one call-out's number (a pair of
// call-outs: two labels) or one dimension's text, wherever it is written.
namespace sheetrule {
// ezdxf's audit finds no error and applies no fix (ezdxf's measure only).
inline const QString audit = QStringLiteral("audit");
// The boxes of two texts of different labels stand at least `gap` apart
// (the distance between the boxes, 0 where they overlap), less
// `gapTolerance` for rounding: "∅450" 0.3 mm before "9" reads "∅4509". Side
// by side as one above the other: the engine's box of a line of text is
// its font's ascent and descent high (1.47 text heights), ezdxf's its
// capitals and descent (about 1.2), so numbers stacked one text height
// apart by the ink stand closer by the engine's boxes.
inline const QString gap = QStringLiteral("gap");
// No line (outline, centre and dashed line, leader, another dimension's
// line, a text's leader; curves flattened) and no arrowhead of a call-out or
// a dimension (its axis, from the tip to the middle of its base) runs
// through the open inside of a dimension's text or a tray number (a
// multi-line text of digits), the text's box shrunk by `shrink` about its
// middle. A dimension's own lines and arrows do not count against its text.
// Nor does a line on `centreLayer` run through a tag's box so shrunk (the
// column's axis through "N4" standing on it).
inline const QString figure = QStringLiteral("figure");
// Every entity of the drawing inside the frame's inner border (its extents
// within `frameTolerance`) and off the tables (overlapping them by no more
// than `frameTolerance`); no label's box within `markClearance` of a mark of
// the frame (a frame line where it reaches into the drawing area: the
// centring marks) and no line of the drawing within `gapTolerance` of one.
inline const QString frame = QStringLiteral("frame");
// A tag (M1…, N1…N5, T1, T2, L1) stands beside its own part: its box within
// `besideReach` (a text height) of it, and no other tag's part nearer to it
// by more than `gapTolerance`; or, further off, it is tied to its part by a
// leader: a line on the labels' layer from within `tieStart` of its box to
// within `tieEnd` of the part's line. A manhole's part is its circle
// (distance to the circle's line), or for a tag outside the shell the
// shell's wall beside it, a nozzle's
// the face of its flange, the pipe's end (a segment across the pipe). Every
// part has its tag, and (by the engine's drawing: where the column's sizes
// put it) every part a tag names is drawn.
inline const QString tag = QStringLiteral("tag");
// A tag's tie reaches its part: every leader (as `crossing` counts them)
// with an end within `tieStart` of a tag's box ends, at its other end, at
// most `tieLength` from the box (the tag is read as the part that end
// touches: a call-out's leader ending at a tag counts). And a tag tied to its
// part (as `tag` ties it) stands nearer its own part than any other it
// could name, as `tag` keeps an untied one. The engine's box of a line of
// text being the taller (see `gap`), a leader that ends just off a tag may be
// its tie by the engine's measure only.
inline const QString tie = QStringLiteral("tie");
// No more than `crossingsAllowed` crossings on the sheet, a crossing being
// two leaders whose paths cross at a point inside both (not at an end, not
// along each other), once a pair, or a text's own leader across a line of a
// dimension not its own (its dimension line or extension lines), once a
// leader and dimension. The leaders are the call-outs' (their paths to the
// landing's end) and the lines on `leaderLayers` (tray numbers' leaders,
// tags' ties, the leaders of dimension texts written apart, a dimension's
// leader belonging to its dimension), each longer than `leaderLeast`; a
// call-out's leader may cross dimension lines: it reaches across the height
// chain to its part. No text's box enters: both measures count alike.
inline const QString crossing = QStringLiteral("crossing");
// A manhole's diameter ("∅450", a dimension whose measured points are the
// ends of a manhole's horizontal diameter) stands in its circle, on its
// dimension's line (the box within `onLineReach` of it), or on the
// dimension's leader from that line (an end within `tieEnd` of it: the line
// drawn on under a text beyond its end, or a tie to a text moved off it;
// the box within `onLineReach` of the leader); and its box is nearer that
// manhole's disc than any other part whose size it could be read as
// (another manhole's disc, a nozzle's flange face) by more than
// `gapTolerance`.
inline const QString diameter = QStringLiteral("diameter");
// A tray number (a multi-line text of digits from 1 to `trayCount` on the
// labels' layer) stands at least `circleClearance` outside every manhole's
// circle: against a circle or in it, a number reads as its call-out.
inline const QString circle = QStringLiteral("circle");
// The call-outs' tips stand `tipSpacing` apart, each on its own part
// (calloutTipFindings; positions only, measured once).
inline const QString tip = QStringLiteral("tip");
// The tray numbers by their rule (traynumberrule.h).
inline const QString tray = QStringLiteral("tray");
// The height chain beside the shell adds up to the overall height H
// (measured once).
inline const QString chain = QStringLiteral("chain");
// Every dimension text at its style's height and at least 2.5 mm
// (dimensionheights.h).
inline const QString height = QStringLiteral("height");
// The feed nozzle N2 is drawn, with its tag, wherever the feed enters (on
// tray 1: in the top space) (measured once).
inline const QString feed = QStringLiteral("feed");
// In the order the census reports them.
inline const QStringList all = {audit,    gap,      figure, circle, frame, tag,    tie,
                                crossing, diameter, tip,    tray,   chain, height, feed};
} // namespace sheetrule

// A part of the column that a tag names, sheet millimetres: a manhole's
// circle (centre a, radius r) or a nozzle's flange face (the segment a–b).
// Beside a manhole is beside its circle, or just outside the shell's wall
// next to it (wall: the wall's distance from the column's axis; 0 for
// none).
struct TagPart
{
    QString tag;
    bool circle = false;
    cad::Point3 a, b;
    double r = 0;
    double wall = 0;
};

// The parameters of the rules above (sheet millimetres).
struct SheetRules
{
    // Entities that belong to the sheet frame and its tables.
    std::function<bool(const cad::Entity &)> isFrame = [](const cad::Entity &) { return false; };
    double gap = 1.0;
    double gapTolerance = 0.02;
    double shrink = 0.05;
    cad::Extents inner;         // empty: not checked
    QList<cad::Extents> tables; // the tables and title block
    double frameTolerance = 0.1;
    double markClearance = 0.5;
    QList<TagPart> parts; // none: tags not checked
    double besideReach = 3.5;
    double tieStart = 1.0;
    double tieEnd = 0.3;
    QString labelLayer = QStringLiteral("文本");
    double tipSpacing = 6.0;
    double tipOffOthers = 1.0;
    QString centreLayer = QStringLiteral("中心线");
    QStringList leaderLayers = {QStringLiteral("文本"), QStringLiteral("标注")};
    double leaderLeast = 0.5;
    int crossingsAllowed = 2;
    double tieLength = 15.0;
    double onLineReach = 1.5; // a text's row: the style's gap and the fonts' margins
    double circleClearance = 1.5;
    int trayCount = 0; // 0: every multi-line text of digits
};

// By the engine's measure: the findings of one rule, one line each, naming
// the texts and where they stand; empty when the sheet keeps it.
QStringList labelGapFindings(const cad::Block &space, const SheetRules &rules);
QStringList figureFindings(const cad::Block &space, const SheetRules &rules);
QStringList frameFindings(const cad::Block &space, const SheetRules &rules);
QStringList tagFindings(const cad::Block &space, const SheetRules &rules);
QStringList tieFindings(const cad::Block &space, const SheetRules &rules);
QStringList crossingFindings(const cad::Block &space, const SheetRules &rules);
// Of the crossing rule's findings, those of two leaders across each other
// (not a leader across a dimension's line).
QStringList leadersCrossing(const QStringList &crossingFindings);
QStringList diameterFindings(const cad::Block &space, const SheetRules &rules);
QStringList circleFindings(const cad::Block &space, const SheetRules &rules);

// What a checker counts on a sheet beside the rules' verdicts, by the rules'
// definitions (the census reports them).
struct SheetMeasures
{
    int leaderCrossings = 0;    // pairs of leaders that cross
    int dimensionCrossings = 0; // a text's leader across another dimension's line
    QList<double> tagTies;      // every tie of a tag, mm
    QList<double> diameterTies; // every tie of a diameter written apart ("∅450"), mm
    // The engine's alone: the leaders across another dimension's line by
    // what they tie and the line they cross, as "人孔直径 × 尺寸线" (the
    // leader's text: 标签, 人孔直径, 尺寸文字, 板号 or 其他; the line: 尺寸线
    // or 尺寸界线).
    QMap<QString, int> dimensionCrossingsBy;
    int crossings() const { return leaderCrossings + dimensionCrossings; }
    // The engine's: the leaders' crossings of each other and of other
    // dimensions' lines proper, their extension lines aside (a head's
    // height measured from the tangent line, whose extension line T2's tie
    // crosses where T2 stands above it).
    int crossingsProper() const
    {
        int n = leaderCrossings;
        for (auto c = dimensionCrossingsBy.cbegin(); c != dimensionCrossingsBy.cend(); ++c)
            n += c.key().endsWith(QStringLiteral("× 尺寸线")) ? c.value() : 0;
        return n;
    }
};
SheetMeasures sheetMeasures(const cad::Block &space, const SheetRules &rules);
// The same as ezdxf's checker answers them ("measures" of its answer).
SheetMeasures sheetMeasures(const QJsonObject &measures);

// The rules' parameters as the ezdxf checker reads them (sheetcheck.py); its
// frame is the layer "图框".
QJsonObject sheetRulesJson(const SheetRules &rules);

} // namespace kolmira::test
