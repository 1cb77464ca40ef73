// SPDX-License-Identifier: GPL-3.0-or-later
// Small hand-made sheets for the rules of a legible sheet (sheetrule in
// tests/support/legibility.h): for each rule a sheet that breaks it the way
// a checking engineer red-lines it, and one just like it that keeps it.
// Shared by the engine's measure (tst_legibilitychecker) and ezdxf's
// (tst_legibilitychecker_ezdxf), so that both measures judge the same
// sheets.
#pragma once

#include "support/legibility.h"

#include "cad/cad.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace kolmira::test::fixtures {

struct SheetFixture
{
    QString name;
    std::function<void(cad::Document &)> draw;
    QString rule;
    // A text of the one finding expected ("" when the sheet keeps the rule).
    QString finding;
    bool engineOnly = false; // what only the engine's drawing tells (a part not drawn)
};

inline const QString frameLayer = QStringLiteral("图框");

inline cad::MText *label(cad::Block &b, cad::Point3 at, const QString &text)
{
    cad::MText *t = b.addMText(at, 0, text);
    t->setHeight(3.5);
    return t;
}

// A label put so that its box starts `gap` right of the box of `left`
// (by the engine's measure), on the same line.
inline cad::MText *labelAfter(cad::Block &b, const cad::MText &left, double gap, const QString &text)
{
    cad::MText *t = label(b, left.insertionPoint(), text);
    const double shift = left.extents().max().x + gap - t->extents().min().x;
    t->setInsertionPoint(t->insertionPoint() + cad::Point3{shift, 0, 0});
    return t;
}

// A call-out with its number, its arrow at tip, its landing at landing.
inline cad::MLeader *callout(cad::Block &b, cad::Point3 tip, cad::Point3 landing,
                             const QString &number)
{
    cad::MLeader *m = b.addMLeader(tip, landing);
    m->setTextString(number);
    m->setTextHeight(3.5);
    m->setArrowSize(3.0);
    m->setDoglegLength(0.0);
    return m;
}

// A table in the lower right corner of the frame, for the frame's rows.
inline const cad::Extents fixtureTable({70, 8, 0}, {98, 30, 0});

// The area inside the inner border, with the frame's centring mark at the
// bottom reaching 5 mm into it at x = 50.
inline SheetRules fixtureRules()
{
    SheetRules rules;
    rules.isFrame = [](const cad::Entity &e) { return e.layer() == frameLayer; };
    rules.inner = cad::Extents({10, 8, 0}, {98, 98, 0});
    rules.parts = {};
    return rules;
}

// A line on a layer of the condition sheets ("文本", "标注", "中心线").
inline cad::Line *lineOn(cad::Document &doc, const QString &layer, cad::Point3 a, cad::Point3 b)
{
    doc.layers().add(layer, doc.linetypes().find(QStringLiteral("Continuous")));
    cad::Line *l = doc.modelSpace().addLine(a, b);
    l->setLayer(layer);
    return l;
}

// A multi-line text on the labels' layer.
inline cad::MText *labelOn(cad::Document &doc, cad::Point3 at, const QString &text)
{
    doc.layers().add(QStringLiteral("文本"), doc.linetypes().find(QStringLiteral("Continuous")));
    cad::MText *t = label(doc.modelSpace(), at, text);
    t->setLayer(QStringLiteral("文本"));
    return t;
}

// M1's diameter, across its circle through its centre, its text where
// `text` puts it (none: at its default place).
inline cad::Dimension *manholeDiameter(cad::Document &doc, std::optional<cad::Point3> text = {})
{
    cad::Block &b = doc.modelSpace();
    b.addCircle({30, 50, 0}, 5);
    cad::Dimension *d = b.addDimAligned({25, 50, 0}, {35, 50, 0}, {30, 50, 0});
    d->setTextOverride(QStringLiteral("∅450"));
    d->setTextHeight(3.5);
    if (text)
        d->setTextPosition(*text);
    return d;
}

inline void drawFrame(cad::Document &doc)
{
    doc.layers().add(frameLayer, doc.linetypes().find(QStringLiteral("Continuous")));
    cad::Block &b = doc.modelSpace();
    for (auto [a, z] : {std::pair<cad::Point3, cad::Point3>{{10, 8, 0}, {98, 8, 0}},
                        {{98, 8, 0}, {98, 98, 0}},
                        {{98, 98, 0}, {10, 98, 0}},
                        {{10, 98, 0}, {10, 8, 0}},
                        {{50, 3, 0}, {50, 13, 0}}})
        b.addLine(a, z)->setLayer(frameLayer);
}

// The parts of the tag rows: M1's circle, N3's and T2's flange faces.
inline QList<TagPart> fixtureParts()
{
    TagPart m1{QStringLiteral("M1"), true, {30, 50, 0}, {}, 5};
    TagPart n3{QStringLiteral("N3"), false, {70, 42, 0}, {70, 38, 0}, 0};
    TagPart t2{QStringLiteral("T2"), false, {70, 31, 0}, {70, 29, 0}, 0};
    return {m1, n3, t2};
}

inline void drawParts(cad::Block &b, bool withN3 = true)
{
    b.addCircle({30, 50, 0}, 5);
    if (withN3)
        b.addLine({70, 42, 0}, {70, 38, 0});
    b.addLine({70, 31, 0}, {70, 29, 0});
}

// The tags of the parts where they read as their parts' (beside, just
// beyond the circle and the faces); `m1`, `n3` move M1 and N3 from there.
inline void drawTags(cad::Block &b, cad::Point3 m1 = {}, cad::Point3 n3 = {})
{
    label(b, cad::Point3{35.8, 49.2, 0} + m1, QStringLiteral("M1"));
    label(b, cad::Point3{70.8, 44.5, 0} + n3, QStringLiteral("N3"));
    label(b, cad::Point3{70.8, 33.0, 0}, QStringLiteral("T2"));
}

inline QList<SheetFixture> sheetFixtures()
{
    using cad::Point3;
    QList<SheetFixture> f;
    // Gaps between labels.
    f << SheetFixture{
        QStringLiteral("∅450 run into 9"),
        [](cad::Document &d) {
            cad::Block &b = d.modelSpace();
            labelAfter(b, *label(b, {20, 60, 0}, QStringLiteral("∅450")), 0.2, QStringLiteral("9"));
        },
        sheetrule::gap, QStringLiteral("∅450")};
    f << SheetFixture{
        QStringLiteral("∅450 clear of 9"),
        [](cad::Document &d) {
            cad::Block &b = d.modelSpace();
            labelAfter(b, *label(b, {20, 60, 0}, QStringLiteral("∅450")), 2.5, QStringLiteral("9"));
        },
        sheetrule::gap, QString()};
    f << SheetFixture{
        QStringLiteral("M9 run into 58"),
        [](cad::Document &d) {
            cad::Block &b = d.modelSpace();
            labelAfter(b, *label(b, {20, 60, 0}, QStringLiteral("M9")), 0.1, QStringLiteral("58"));
        },
        sheetrule::gap, QStringLiteral("M9")};
    // A pair of call-outs: their two numbers are two labels.
    f << SheetFixture{
        QStringLiteral("a pair's numbers run together"),
        [](cad::Document &d) {
            cad::Block &b = d.modelSpace();
            callout(b, {20, 40, 0}, {30, 60, 0}, QStringLiteral("6"));
            cad::MLeader *second = callout(b, {30, 60, 0}, {31, 60, 0}, QStringLiteral("7"));
            second->setArrowSize(0.0);
        },
        sheetrule::gap, QStringLiteral("7")};
    f << SheetFixture{QStringLiteral("a call-out's number clear of a tag"),
                      [](cad::Document &d) {
                          cad::Block &b = d.modelSpace();
                          callout(b, {20, 40, 0}, {30, 60, 0}, QStringLiteral("6"));
                          label(b, {50, 62, 0}, QStringLiteral("N1"));
                      },
                      sheetrule::gap, QString()};
    // Lines and arrowheads through figures.
    f << SheetFixture{
        QStringLiteral("a leader through a tray number"),
        [](cad::Document &d) {
            cad::Block &b = d.modelSpace();
            const cad::Extents box = label(b, {40, 60, 0}, QStringLiteral("17"))->extents();
            b.addLine({30, box.center().y, 0}, {60, box.center().y, 0});
        },
        sheetrule::figure, QStringLiteral("17")};
    f << SheetFixture{
        QStringLiteral("a line along a tray number's edge"),
        [](cad::Document &d) {
            cad::Block &b = d.modelSpace();
            const cad::Extents box = label(b, {40, 60, 0}, QStringLiteral("17"))->extents();
            b.addLine({30, box.max().y + 0.3, 0}, {60, box.max().y + 0.3, 0});
        },
        sheetrule::figure, QString()};
    // The leader turns away before the number; its arrow's body, from its
    // tip back along the leader, lies on it.
    f << SheetFixture{
        QStringLiteral("an arrowhead on a tray number"),
        [](cad::Document &d) {
            cad::Block &b = d.modelSpace();
            const cad::Extents box = label(b, {40, 60, 0}, QStringLiteral("17"))->extents();
            const Point3 tip{box.min().x - 0.5, box.center().y, 0};
            cad::MLeader *m = callout(b, tip, {tip.x + 0.2, tip.y + 20, 0}, QStringLiteral("4"));
            m->setVertices({tip, {tip.x + 0.3, tip.y, 0}, {tip.x + 0.3, tip.y + 20, 0}});
        },
        sheetrule::figure, QStringLiteral("17")};
    f << SheetFixture{
        QStringLiteral("an arrowhead beside a tray number"),
        [](cad::Document &d) {
            cad::Block &b = d.modelSpace();
            const cad::Extents box = label(b, {40, 60, 0}, QStringLiteral("17"))->extents();
            const Point3 tip{box.min().x - 0.5, box.center().y, 0};
            cad::MLeader *m = callout(b, tip, {tip.x - 0.2, tip.y + 20, 0}, QStringLiteral("4"));
            m->setVertices({tip, {tip.x - 3.5, tip.y, 0}, {tip.x - 3.5, tip.y + 20, 0}});
        },
        sheetrule::figure, QString()};
    // The frame, its marks.
    f << SheetFixture{QStringLiteral("∅3500 on the centring mark"),
                      [](cad::Document &d) {
                          drawFrame(d);
                          label(d.modelSpace(), {45, 14.5, 0}, QStringLiteral("∅3500"));
                      },
                      sheetrule::frame, QStringLiteral("∅3500")};
    f << SheetFixture{QStringLiteral("∅3500 clear of the centring mark"),
                      [](cad::Document &d) {
                          drawFrame(d);
                          label(d.modelSpace(), {45, 20, 0}, QStringLiteral("∅3500"));
                      },
                      sheetrule::frame, QString()};
    f << SheetFixture{QStringLiteral("a line on the centring mark"),
                      [](cad::Document &d) {
                          drawFrame(d);
                          d.modelSpace().addLine({50, 30, 0}, {50, 12, 0});
                      },
                      sheetrule::frame, QStringLiteral("Line")};
    // A call-out's leader past a table's corner leaves the corner of its
    // extents over the table empty.
    f << SheetFixture{QStringLiteral("a call-out past the table's corner"),
                      [](cad::Document &d) {
                          drawFrame(d);
                          callout(d.modelSpace(), {75, 35, 0}, {50, 20, 0}, QStringLiteral("9"));
                      },
                      sheetrule::frame, QString()};
    // Tags and their parts.
    f << SheetFixture{QStringLiteral("tags beside their parts"),
                      [](cad::Document &d) {
                          drawParts(d.modelSpace());
                          drawTags(d.modelSpace());
                      },
                      sheetrule::tag, QString()};
    f << SheetFixture{QStringLiteral("M1 far from its circle"),
                      [](cad::Document &d) {
                          drawParts(d.modelSpace());
                          drawTags(d.modelSpace(), {6, 0, 0});
                      },
                      sheetrule::tag, QStringLiteral("M1")};
    f << SheetFixture{QStringLiteral("N3 on T2's flange"),
                      [](cad::Document &d) {
                          drawParts(d.modelSpace());
                          drawTags(d.modelSpace(), {}, {0, -9.3, 0});
                      },
                      sheetrule::tag, QStringLiteral("N3")};
    f << SheetFixture{QStringLiteral("N3's flange not drawn"),
                      [](cad::Document &d) {
                          drawParts(d.modelSpace(), false);
                          drawTags(d.modelSpace());
                      },
                      sheetrule::tag, QStringLiteral("N3"), true};
    // The centre line through a tag.
    f << SheetFixture{
        QStringLiteral("the axis through N4"),
        [](cad::Document &d) {
            const cad::Extents box = label(d.modelSpace(), {40, 60, 0}, QStringLiteral("N4"))
                                         ->extents();
            lineOn(d, QStringLiteral("中心线"), {box.center().x, 40, 0}, {box.center().x, 80, 0});
        },
        sheetrule::figure, QStringLiteral("N4")};
    f << SheetFixture{QStringLiteral("the axis beside N4"),
                      [](cad::Document &d) {
                          const cad::Extents box
                              = label(d.modelSpace(), {40, 60, 0}, QStringLiteral("N4"))->extents();
                          lineOn(d, QStringLiteral("中心线"), {box.min().x - 0.5, 40, 0},
                                 {box.min().x - 0.5, 80, 0});
                      },
                      sheetrule::figure, QString()};
    // Tray numbers and the manholes' circles.
    f << SheetFixture{QStringLiteral("tray 1 against M1's circle"),
                      [](cad::Document &d) {
                          drawParts(d.modelSpace());
                          labelOn(d, {35.8, 52, 0}, QStringLiteral("1"));
                      },
                      sheetrule::circle, QStringLiteral("M1")};
    f << SheetFixture{QStringLiteral("tray 1 in M1's circle"),
                      [](cad::Document &d) {
                          drawParts(d.modelSpace());
                          labelOn(d, {28, 52, 0}, QStringLiteral("1"));
                      },
                      sheetrule::circle, QStringLiteral("M1")};
    f << SheetFixture{QStringLiteral("tray 1 clear of M1's circle"),
                      [](cad::Document &d) {
                          drawParts(d.modelSpace());
                          labelOn(d, {38, 52, 0}, QStringLiteral("1"));
                      },
                      sheetrule::circle, QString()};
    // Tags tied to their parts.
    f << SheetFixture{
        QStringLiteral("M1 tied 18 mm from its circle"),
        [](cad::Document &d) {
            drawParts(d.modelSpace());
            const cad::Extents box = labelOn(d, {42, 74, 0}, QStringLiteral("M1"))->extents();
            lineOn(d, QStringLiteral("文本"), {box.min().x, box.min().y, 0}, {30, 55, 0});
        },
        sheetrule::tie, QStringLiteral("M1")};
    f << SheetFixture{
        QStringLiteral("M1 tied 8 mm from its circle"),
        [](cad::Document &d) {
            drawParts(d.modelSpace());
            const cad::Extents box = labelOn(d, {43, 53, 0}, QStringLiteral("M1"))->extents();
            lineOn(d, QStringLiteral("文本"), {box.min().x, box.min().y, 0}, {35, 50, 0});
        },
        sheetrule::tie, QString()};
    f << SheetFixture{
        QStringLiteral("N3 tied to its flange from T2's"),
        [](cad::Document &d) {
            drawParts(d.modelSpace());
            const cad::Extents box = labelOn(d, {71, 33.5, 0}, QStringLiteral("N3"))->extents();
            lineOn(d, QStringLiteral("文本"), {box.min().x, box.max().y, 0}, {70, 40, 0});
        },
        sheetrule::tie, QStringLiteral("T2")};
    // Leaders that cross (any one is a finding on these sheets).
    f << SheetFixture{QStringLiteral("two tray numbers' leaders cross"),
                      [](cad::Document &d) {
                          lineOn(d, QStringLiteral("文本"), {20, 40, 0}, {40, 60, 0});
                          lineOn(d, QStringLiteral("文本"), {20, 60, 0}, {40, 40, 0});
                      },
                      sheetrule::crossing, QStringLiteral("(30.0, 50.0)")};
    f << SheetFixture{QStringLiteral("a call-out's leader across a tag's tie"),
                      [](cad::Document &d) {
                          lineOn(d, QStringLiteral("标注"), {20, 44, 0}, {40, 44, 0});
                          callout(d.modelSpace(), {30, 30, 0}, {30, 70, 0}, QStringLiteral("5"));
                      },
                      sheetrule::crossing, QStringLiteral("(30.0, 44.0)")};
    f << SheetFixture{QStringLiteral("leaders that meet at an end"),
                      [](cad::Document &d) {
                          lineOn(d, QStringLiteral("文本"), {20, 40, 0}, {30, 50, 0});
                          lineOn(d, QStringLiteral("文本"), {30, 50, 0}, {40, 40, 0});
                          lineOn(d, QStringLiteral("文本"), {30, 50, 0}, {30, 20, 0});
                      },
                      sheetrule::crossing, QString()};
    f << SheetFixture{QStringLiteral("a tag's tie across a dimension's line"),
                      [](cad::Document &d) {
                          d.modelSpace().addDimAligned({20, 50, 0}, {60, 50, 0}, {40, 55, 0});
                          lineOn(d, QStringLiteral("文本"), {30, 60, 0}, {34, 45, 0});
                      },
                      sheetrule::crossing, QStringLiteral("(31.3, 55.0)")};
    // Two dimensions from one point (a head's height and the space below
    // its tangent line): their extension lines lie one on the other, and a
    // tie across them crosses one line on paper.
    f << SheetFixture{QStringLiteral("a tag's tie across two extension lines drawn as one"),
                      [](cad::Document &d) {
                          d.modelSpace().addDimAligned({20, 50, 0}, {20, 70, 0}, {40, 60, 0});
                          d.modelSpace().addDimAligned({20, 50, 0}, {20, 30, 0}, {45, 40, 0});
                          lineOn(d, QStringLiteral("文本"), {30, 45, 0}, {32, 56, 0});
                      },
                      sheetrule::crossing, QStringLiteral("(30.9, 50.0)")};
    f << SheetFixture{QStringLiteral("a call-out's leader across a dimension's line"),
                      [](cad::Document &d) {
                          d.modelSpace().addDimAligned({20, 50, 0}, {60, 50, 0}, {40, 55, 0});
                          callout(d.modelSpace(), {34, 45, 0}, {30, 70, 0}, QStringLiteral("5"));
                      },
                      sheetrule::crossing, QString()};
    // A manhole's diameter and the parts it could be read as.
    f << SheetFixture{QStringLiteral("∅450 in M1's circle"),
                      [](cad::Document &d) {
                          drawParts(d.modelSpace());
                          manholeDiameter(d);
                      },
                      sheetrule::diameter, QString()};
    f << SheetFixture{QStringLiteral("∅450 along its line beside N3's flange"),
                      [](cad::Document &d) {
                          drawParts(d.modelSpace());
                          manholeDiameter(d, cad::Point3{64, 51.5, 0});
                      },
                      sheetrule::diameter, QStringLiteral("N3")};
    // The line drawn on under it, away from N3.
    f << SheetFixture{QStringLiteral("∅450 along its line clear of N3's flange"),
                      [](cad::Document &d) {
                          drawParts(d.modelSpace());
                          manholeDiameter(d, cad::Point3{4, 51.5, 0});
                      },
                      sheetrule::diameter, QString()};
    // Just beyond the line's end, where a length's text would stand with no
    // line under it: a circle's size stands on its line drawn on there too.
    f << SheetFixture{QStringLiteral("∅450 just beyond its line's end"),
                      [](cad::Document &d) {
                          drawParts(d.modelSpace());
                          manholeDiameter(d, cad::Point3{44, 51.5, 0});
                      },
                      sheetrule::diameter, QString()};
    f << SheetFixture{QStringLiteral("∅450 tied to its line"),
                      [](cad::Document &d) {
                          drawParts(d.modelSpace());
                          manholeDiameter(d, cad::Point3{30, 66, 0});
                      },
                      sheetrule::diameter, QString()};
    return f;
}

// The rules of a fixture: its frame, the parts for the rows of the rules
// that name them, and no crossing allowed.
inline SheetRules rulesFor(const SheetFixture &f)
{
    SheetRules rules = fixtureRules();
    if (f.rule == sheetrule::tag || f.rule == sheetrule::tie || f.rule == sheetrule::circle
        || f.rule == sheetrule::diameter)
        rules.parts = fixtureParts();
    if (f.rule == sheetrule::frame)
        rules.tables = {fixtureTable};
    rules.crossingsAllowed = 0;
    return rules;
}

} // namespace kolmira::test::fixtures
