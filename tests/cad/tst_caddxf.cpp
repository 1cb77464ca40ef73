// SPDX-License-Identifier: GPL-3.0-or-later
// DXF files: every entity kind written and read back unchanged, Chinese
// texts intact, and the reader's behaviour on missing, corrupt and hostile
// input; in a class of their own, the same files as an independent reader
// (Debian's ezdxf) takes them.
#include "cad/cad.h"
#include "cad/dxf.h"
#include "cadtestutil.h"

#include "cad/dimensiontext.h"
#include "support/failingsave.h"
#include "support/hostiledxf.h"
#include "support/readercases.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <ctime>
#include <functional>
#include <limits>
#include <numbers>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kolmira::cad;
using namespace kolmira::cad::test;
using namespace Qt::StringLiterals;

namespace {

constexpr double pi = std::numbers::pi;

using Builder = std::function<void(Document &)>;

// Shared starting point for the drawings below: four layers, and the dimension style jl1-50 made
// active. Other tests depend on these exact values. readByEzdxf looks for colour 1, CENTER and 18
// on the centre-line layer, and conditionDiagramFlow needs the linear factor of 50. Change a
// number here and those checks must follow.
void baseTables(Document &doc)
{
    // Looked up, not added: Continuous, CENTER and DASHED are expected in a new Document before
    // anything is set up, so this must run on a document that has its default linetypes.
    Linetype *continuous = doc.linetypes().find(u"Continuous"_s);
    Layer &outline = doc.layers().add(u"设备轮廓线"_s, continuous);
    outline.setColor(aci::White);
    outline.setLineweight(50);
    Layer &centre = doc.layers().add(u"中心线"_s, doc.linetypes().find(u"CENTER"_s));
    centre.setColor(aci::Red);
    centre.setLineweight(18);
    Layer &dim = doc.layers().add(u"标注"_s, continuous);
    dim.setColor(aci::Green);
    doc.layers().add(u"虚线"_s, doc.linetypes().find(u"DASHED"_s)).setColor(aci::Yellow);
    DimStyle &s = doc.dimStyles().add(u"jl1-50"_s, &doc.activeTextStyle());
    s.setLinearFactor(50);
    s.setTextHeight(3.5);
    s.setArrowSize(2.5);
    s.setDecimals(0);
    // Dimensions are added without naming a style and go by the active one, so callers run
    // baseTables before they add any. A 320 mm span then reads 320 × 50 = 16000.
    doc.setActiveDimStyle(s);
}

// A drawing holding every kind the engine writes, with non-default properties.
void everything(Document &doc)
{
    // Has to come first: the entities below refer to the layers by name, and the dimensions need
    // the active style.
    baseTables(doc);
    Block &kmr = doc.blocks().add(u"kmr"_s, &doc);
    // An origin away from zero, so that losing a block's base point in the file shows up in
    // roundTrip, which compares the origins.
    kmr.setOrigin({5, 5, 0});
    kmr.addLine({0, 0, 0}, {10, 10, 0});
    kmr.addText(u"第四个"_s, {1, 1, 0}, 2.5);
    Block &frame = doc.blocks().add(u"c2"_s, &doc);
    frame.addMText({10, 10, 0}, 0, u"第三十五个"_s);
    frame.insertBlock({100, 0, 0}, u"kmr"_s, 1, 1, 1, 0);
    // A dimension inside a block. With the three of model space it makes four, the number of
    // DIMENSION entities and of *D geometry blocks that fileStructure counts; adding a dimension
    // to this drawing changes that test.
    frame.addDimAligned({0, 0, 0}, {50, 0, 0}, {25, -10, 0});

    Block &ms = doc.modelSpace();
    Line *l = ms.addLine({-300, -1200, 0}, {300, -1200, 0});
    l->setLayer(u"中心线"_s);
    l->setColor(aci::Cyan);
    l->setLineweight(35);
    l->setLinetype(u"DASHED"_s);
    Polyline *p = ms.addPolyline(QList<double>{0, 0, 0, 100, 0, 0, 100, 50, 0});
    p->setClosed(true);
    // The vertices are edited in a copy and handed back through setVertices; changing the copy
    // alone would leave the polyline as it was.
    std::vector<PolylineVertex> vs = p->vertices();
    // A bulge is the tangent of a quarter of the arc's angle, so tan(pi / 8), about 0.414, turns
    // the segment from vertex 1 to vertex 2 into a quarter circle.
    vs[1].bulge = std::tan(pi / 8);
    p->setVertices(vs);
    // Starts at 270 degrees and ends at about 28.6, so the arc runs through 0 with its end smaller
    // than its start. A reader or writer that sorted the two angles would turn it into the
    // complementary arc.
    ms.addArc({0, 0, 0}, 20, 1.5 * pi, 0.5)->setLayer(u"设备轮廓线"_s);
    ms.addCircle({50, 50, 0}, 10);
    Ellipse *half = ms.addEllipse({100, 20, 0}, {30, 0, 0}, 0.5);
    half->setStartAngle(pi);
    half->setEndAngle(2 * pi);
    ms.addEllipse({0, -500, 0}, {0, 200, 0}, 0.3);
    // The caret and the percent sign both introduce codes in DXF text, so they must come back as
    // plain characters.
    Text *t = ms.addText(u"TEXT 文字 ^ 100%"_s, {0, -50, 0}, 3.5);
    t->setRotation(pi / 6);
    t->setWidthFactor(0.7);
    Text *c = ms.addText(u"居中"_s, {0, 0, 0}, 5);
    c->setAlignment(Text::HAlign::Center, Text::VAlign::Middle);
    c->setAlignmentPoint({200, -80, 0});
    // Holds a backslash followed by P as two literal characters, and further on a real line break.
    // MTEXT writes a line break as exactly that pair, so the literal one has to be escaped on
    // writing for the two to stay apart.
    MText *m = ms.addMText({0, 100, 0}, 0, u"中文 {x} \\P 不是换行 ^ 第二行\n第三行"_s);
    m->setHeight(130);
    m->setLayer(u"设备轮廓线"_s);
    MText *w = ms.addMText({500, 100, 0}, 120, u"宽度限定的多行文字"_s);
    w->setAttachmentPoint(5);
    w->setRotation(pi / 2);
    auto *a = ms.addDimAligned({600, 0, 0}, {600, -5000, 0}, {1600, -2500, 0});
    a->setLayer(u"标注"_s);
    auto *r = ms.addDimRotated({-50, 100, 0}, {1150, 300, 0}, {0, 500, 0}, 0.0);
    r->setTextHeight(5);
    r->setLayer(u"标注"_s);
    auto *v = ms.addDimRotated({0, 0, 0}, {100, 300, 0}, {-200, 0, 0}, pi / 2);
    // In a dimension's override <> stands for the measured value, so the text keeps following the
    // measurement with H= before it and mm after it.
    v->setTextOverride(u"H=<> mm"_s);
    MLeader *ml = ms.addMLeader({10, 10, 0}, {400, 400, 0});
    ml->setTextString(u"16"_s);
    ml->setTextHeight(130);
    MLeader *left = ms.addMLeader({10, 10, 0}, {-400, 300, 0});
    left->setTextString(u"左"_s);
    // Unequal x and y scales together with a rotation. readByEzdxf checks the 2 and the pi / 6,
    // which the file holds as 30 degrees.
    ms.insertBlock({200, 0, 0}, u"kmr"_s, 2, 1, 1, pi / 6);
    ms.insertBlock({0, 0, 0}, u"c2"_s, 50, 50, 1, 0);
    doc.setActiveLayer(u"虚线"_s);
    // Done last, since the view is fitted to what the drawing holds at that moment.
    doc.zoomExtents();
}

// One row of the round-trip table. The name becomes the data tag and, with its spaces turned to
// underscores, part of a file name, so names must differ from each other and hold nothing a path
// cannot.
struct Sample
{
    const char *name;
    Builder build;
};

// Drawings of every kind the engine writes, one kind at a time.
QList<Sample> samples()
{
    // The builders run later, each on a fresh Document, so none may count on what another set up.
    // Those that need layers or the 1:50 style call baseTables themselves; the others work with
    // the defaults of a new document.
    return {
        {"line with own properties", Builder([](Document &d) {
             baseTables(d);
             // Very large and very small coordinates in one entity, and a height on one end only,
             // test how numbers are written: 1e-7 must not be rounded to 0.
             Line *l = d.modelSpace().addLine({1.5, -2.25, 0}, {1e6, 1e-7, 3});
             l->setLayer(u"中心线"_s);
             // Colour 0 is ByBlock in DXF, a value that must not be taken for a colour left unset.
             l->setColor(0);
             l->setLinetype(u"CENTER"_s);
             l->setLineweight(70);
         })},
        {"polyline closed with bulge and width", Builder([](Document &d) {
             // Coordinates come as a flat list of x, y, z: twelve numbers make four vertices, here
             // all at height 5.
             Polyline *p = d.modelSpace().addPolyline(
                 QList<double>{0, 0, 5, 10, 0, 5, 10, 10, 5, 0, 10, 5});
             p->setClosed(true);
             p->setConstantWidth(0.5);
             auto vs = p->vertices();
             // A negative bulge bends clockwise. Set on vertex 2, it shapes the segment from there
             // to vertex 3.
             vs[2].bulge = -0.5;
             p->setVertices(vs);
         })},
        {"arc through 0", Builder([](Document &d) {
             d.modelSpace().addArc({1, 2, 0}, 3, 5.5, 0.25);
         })},
        {"dimension texts placed by hand", Builder([](Document &d) {
             // One beside its line, one stepped out with a leader, one along the line.
             auto *a = d.modelSpace().addDimAligned({0, 0, 0}, {0, -4, 0}, {10, -2, 0});
             a->setTextPosition({8, -2, 0});
             auto *b = d.modelSpace().addDimAligned({0, -4, 0}, {0, -8, 0}, {10, -6, 0});
             b->setTextPosition({3, -6, 0});
             auto *c = d.modelSpace().addDimRotated({0, 0, 0}, {5, 0, 0}, {0, 10, 0}, 0.0);
             c->setTextPosition({9, 11, 0});
         })},
        {"circle", Builder([](Document &d) {
             d.modelSpace().addCircle({-7, 8, 0}, 0.125);
         })},
        {"ellipse halves and arcs", Builder([](Document &d) {
             Ellipse *up = d.modelSpace().addEllipse({0, 0, 0}, {800, 0, 0}, 0.5);
             up->setStartAngle(0);
             up->setEndAngle(pi);
             Ellipse *down = d.modelSpace().addEllipse({0, -3000, 0}, {800, 0, 0}, 0.5);
             down->setStartAngle(pi);
             down->setEndAngle(2 * pi);
             // The second point is the major axis as a vector: (3, 4) has length 5, and the ratio
             // 0.2 makes the minor axis 1. The parameters run from 1.5 pi through 0 to 0.5.
             Ellipse *tilted = d.modelSpace().addEllipse({5, 5, 0}, {3, 4, 0}, 0.2);
             tilted->setStartAngle(1.5 * pi);
             tilted->setEndAngle(0.5);
             // Ratio 1 makes this round, yet it must come back as an ellipse with its axis
             // pointing down and not as a circle.
             d.modelSpace().addEllipse({0, 0, 0}, {0, -2, 0}, 1.0);
         })},
        {"texts", Builder([](Document &d) {
             // Characters that carry meaning in DXF, among them %%c, the code for a diameter sign.
             // The text has to return letter for letter, with the code neither expanded nor
             // dropped.
             Text *t = d.modelSpace().addText(u"∅57.0×3.5 ^ {b} \\\\ %%c"_s, {1, 2, 0}, 3.5);
             t->setRotation(pi / 2);
             Text *r = d.modelSpace().addText(u"右对齐"_s, {0, 0, 0}, 2);
             r->setAlignment(Text::HAlign::Right, Text::VAlign::Top);
             // Once a text is aligned other than by default, its place is the alignment point. It
             // lies well away from the insertion point, so mixing up the two would show.
             r->setAlignmentPoint({50, 60, 0});
         })},
        {"mtexts", Builder([](Document &d) {
             MText *m = d.modelSpace().addMText({1, 2, 0}, 0, u"M1"_s);
             m->setHeight(130);
             // The blank line, the backslash at the start of a line and the closing ^J are the
             // hard cases. ^J is two characters here, but in DXF caret notation it means a line
             // feed, so reading it back unescaped would add a line.
             MText *n = d.modelSpace().addMText({1, 2, 0}, 40, u"第一行\n\\第二行{x}\n\n末行^J"_s);
             n->setAttachmentPoint(9);
             n->setRotation(1.0);
             // A text with nothing in it must survive as an entity, not be skipped on writing or
             // reading.
             d.modelSpace().addMText({0, 0, 0}, 0, QString());
         })},
        {"dimensions", Builder([](Document &d) {
             baseTables(d);
             Block &ms = d.modelSpace();
             ms.addDimAligned({600, 0, 0}, {600, -5000, 0}, {1600, -2500, 0})->setLayer(u"标注"_s);
             ms.addDimAligned({-300, -100, 0}, {300, -100, 0}, {0, -400, 0});
             // A slanted span of sides 30 and 40 measures 50, which the active style's factor of
             // 50 shows as 2500.
             ms.addDimAligned({0, 0, 0}, {30, 40, 0}, {-40, 30, 0});
             RotatedDimension *r = ms.addDimRotated({0, 0, 0}, {100, 50, 0}, {50, -30, 0}, 0);
             r->setTextHeight(5);
             // Turned by pi / 2 the dimension measures along y, so these points give 50 and not
             // the 100 between them along x.
             ms.addDimRotated({0, 0, 0}, {100, 50, 0}, {-30, 0, 0}, pi / 2)
                 ->setTextOverride(u"%%c<>"_s);
             // Switched before the last dimension, so that one drawing holds dimensions of two
             // styles and each must find its own again.
             d.setActiveDimStyle(d.dimStyles().item(u"Standard"_s));
             ms.addDimRotated({0, 0, 0}, {10, 10, 0}, {5, 20, 0}, 0.3);
         })},
        {"leaders", Builder([](Document &d) {
             MLeader *m = d.modelSpace().addMLeader({10, 10, 0}, {400, 400, 0});
             m->setTextString(u"1"_s);
             m->setTextHeight(130);
             m->setArrowSize(75);
             // The flat list gives three points, so this leader has a bend between its arrow and
             // its landing.
             MLeader *n = d.modelSpace().addMLeader(QList<double>{0, 0, 0, 5, 5, 0, 3, 9, 0});
             n->setTextString(u"二行\n文字"_s);
             n->setDoglegLength(0);
             d.modelSpace().addMLeader({1, 1, 0}, {2, 2, 0}); // no text yet
         })},
        {"nested block references", Builder([](Document &d) {
             Block &inner = d.blocks().add(u"kmr"_s, &d);
             inner.addCircle({0, 0, 0}, 1);
             Block &outer = d.blocks().add(u"TBC4"_s, &d);
             outer.setOrigin({-10, 5, 0});
             // A negative y scale mirrors the inner block, and this reference sits inside another
             // block, so the scale signs have to survive in nested references too.
             outer.insertBlock({3, 4, 0}, u"kmr"_s, 2, -2, 1, 0.5);
             outer.addText(u"factor"_s, {0, 0, 0}, 3.5);
             outer.addMText({0, 10, 0}, 0, u"XX"_s);
             d.modelSpace().insertBlock({-5, 0, 0}, u"TBC4"_s, 1, 1, 1, 0);
             d.modelSpace().insertBlock({100, 0, 0}, u"kmr"_s, 3, 1, 2, 4.0);
             // Has no entities and is not referenced, but is still part of the drawing: roundTrip
             // compares the number of blocks and looks each one up by name.
             d.blocks().add(u"空块"_s, &d);
         })},
        {"everything", Builder(everything)},
        {"empty drawing", Builder([](Document &) {})},
    };
}

// A drawing without angles (which pass through degrees).
void plainDrawing(Document &doc)
{
    baseTables(doc);
    // A third of 1e5 has no exact decimal form. The second writing gives the same bytes only if a
    // number is printed so that it reads back as the same double.
    doc.modelSpace().addLine({0.1, 0.2, 0}, {1e5 / 3, 7, 0})->setLayer(u"中心线"_s);
    doc.modelSpace().addCircle({1.0 / 3, 2, 0}, 5);
    doc.modelSpace().addMText({1, 1, 0}, 0, u"第五个"_s)->setHeight(130);
    doc.modelSpace().addDimAligned({0, 0, 0}, {0, 333.3, 0}, {100, 0, 0});
    MLeader *m = doc.modelSpace().addMLeader({0, 0, 0}, {100, 100, 0});
    m->setTextString(u"7"_s);
}

// Every table with entries of its own, and what the document makes active.
void ownTables(Document &doc)
{
    // The base tables come along, so tablesRoundTrip compares their layers too, not just the one
    // with unusual settings added here.
    baseTables(doc);
    Layer &off = doc.layers().add(u"隐藏"_s, doc.linetypes().find(u"Continuous"_s));
    // DXF marks a layer as switched off by making its colour negative. Off together with magenta
    // therefore checks that the sign is taken as the state and the colour itself comes back
    // positive.
    off.setOn(false);
    off.setColor(aci::Magenta);
    off.setFrozen(true);
    off.setPlottable(false);
    Linetype &own = doc.linetypes().add(u"DOT2"_s);
    // In a linetype pattern 0 is a dot and a negative length a gap, so this is a dot every 2.5
    // units. The zero must not be dropped as an empty entry.
    own.setPattern({0.0, -2.5});
    own.setDescription(u"点线"_s);
    TextStyle &fs = doc.textStyles().add(u"仿宋"_s);
    fs.setFontFile(u"gbenor.shx"_s);
    fs.setBigFontFile(u"gbcbig.shx"_s);
    fs.setWidthFactor(0.7);
    fs.setFontFamily(QString());
    DimStyle &s = doc.dimStyles().add(u"tb1-6"_s, &fs);
    // The lengths and factors set here all differ from one another, so two values swapped between
    // group codes would fail in tablesRoundTrip, which repeats the numbers literally.
    s.setLinearFactor(6);
    s.setTextHeight(2.5);
    s.setArrowSize(3);
    s.setExtensionOffset(1);
    s.setExtensionBeyond(2);
    s.setTextGap(0.8);
    s.setOverallScale(1.5);
    s.setDecimals(3);
    s.setSuppressTrailingZeros(false);
    s.setTextAbove(false);
    s.setDecimalSeparator(QLatin1Char(','));
    doc.setActiveDimStyle(s);
    doc.setActiveLayer(u"中心线"_s);
    doc.setActiveTextStyle(fs);
    // Uses four different sizes for the same reason, and is made active so that a leader added
    // after reading can be checked to take its arrow size of 100.
    MLeaderStyle &ml = doc.mleaderStyles().add(u"序号"_s, &fs);
    ml.setTextHeight(130);
    ml.setArrowSize(100);
    ml.setDoglegLength(250);
    ml.setLandingGap(40);
    doc.setActiveMLeaderStyle(ml);
    View v;
    v.center = {100, 200, 0};
    v.height = 594;
    v.aspect = 1.5;
    doc.setView(v);
}

// The sixth text opens with a character outside the basic plane, which takes two QChars in memory
// and four bytes in UTF-8; the last is Japanese and Korean. None contains a line break, which
// chineseReadByEzdxf relies on when it splits the output into lines.
const QStringList chineseTexts{u"工艺条件图：塔板布置"_s, u"椭圆封头DN1200"_s,
                               u"法兰PL50-150FF"_s,       u"∅57.0×3.5"_s,
                               u"温度 ≤ 150°C ± 5"_s,     u"𠀀 扩展区汉字"_s,
                               u"日本語・한국어"_s};

// Each text as a TEXT and an MTEXT of model space, and in a block.
void chineseDrawing(Document &doc)
{
    Layer &layer = doc.layers().add(u"文本图层"_s, doc.linetypes().find(u"Continuous"_s));
    Block &block = doc.blocks().add(u"图框"_s, &doc);
    // TEXT first, then MTEXT, for each string: both tests that use this drawing expect the strings
    // in pairs, in this order. With seven strings, model space gets fourteen texts and then the
    // block reference.
    for (const QString &t : chineseTexts) {
        doc.modelSpace().addText(t, {0, 0, 0}, 3)->setLayer(layer.name());
        doc.modelSpace().addMText({0, 0, 0}, 0, t);
        block.addText(t, {0, 0, 0}, 3);
    }
    doc.modelSpace().insertBlock({0, 0, 0}, u"图框"_s, 1, 1, 1, 0);
}

// Longer than one group's 250 characters, with braces and backslashes.
QString longText()
{
    // Five characters, so the 330 taken in the loop are 66 repeats. The text is past 250
    // characters even before the braces and backslashes are escaped, which makes it longer still
    // in the file.
    const QString pattern = u"塔板\\{}"_s;
    QString text;
    for (int i = 0; i < 330; ++i)
        text += pattern.at(i % pattern.size());
    return text + u"\n末尾"_s;
}

// A chain of three 4.5 mm spans whose "450" is wider than each, and one
// span of 30 mm that holds its text; the third's text with an override.
QList<Dimension *> placedTexts(Document &doc)
{
    // The returned pointers belong to the document, so they are valid only as long as it lives.
    // They stand in the order of model space, which lets the callers compare them by index with
    // what was read.
    Block &ms = doc.modelSpace();
    DimStyle &style = doc.dimStyles().add(u"jl1-100"_s, &doc.activeTextStyle());
    // A factor of 100 shows the 4.5 mm spans as 450 and the 30 mm span as 3000. At a text height
    // of 3.5 three digits do not fit into 4.5 mm, while four fit easily into 30.
    style.setLinearFactor(100);
    style.setTextHeight(3.5);
    style.setArrowSize(2.5);
    style.setDecimals(0);
    doc.setActiveDimStyle(style);
    QList<Dimension *> chain;
    for (int i = 0; i < 3; ++i)
        chain << ms.addDimAligned({6, -4.5 * i, 0}, {6, -4.5 * (i + 1), 0},
                                  {16, -4.5 * i - 2.25, 0});
    // Continues the chain downwards: the short spans end at -13.5, and 30 mm further is -43.5. Its
    // index of 3 is what the tests use for the text that fits.
    chain << ms.addDimAligned({6, -13.5, 0}, {6, -43.5, 0}, {16, -28.5, 0});
    // Arranged while the texts are still the bare numbers; the override set on the third
    // afterwards must not disturb the position already given to it.
    arrangeDimensionTexts(chain);
    chain[2]->setTextOverride(u"∅<>"_s);
    return chain;
}

// A condition diagram's template: frame, title block, the 1:50 style.
void writeFlowTemplate(const QString &templ)
{
    // Creates only block definitions and tables; model space stays empty, and drawConditionDiagram
    // inserts the frame itself.
    Document t;
    baseTables(t);
    t.layers().add(u"文本"_s, t.linetypes().find(u"Continuous"_s));
    Block &kmr = t.blocks().add(u"kmr"_s, &t);
    kmr.addPolyline(QList<double>{0, 0, 0, 180, 0, 0, 180, 56, 0, 0, 56, 0})->setClosed(true);
    kmr.addText(u"设计单位"_s, {5, 5, 0},
                3.5); // fixed text; fields are direct members of the frame
    Block &frame = t.blocks().add(u"c2"_s, &t);
    frame.addPolyline(QList<double>{0, 0, 0, 594, 0, 0, 594, 420, 0, 0, 420, 0})->setClosed(true);
    // These three strings are the placeholders that drawConditionDiagram searches for. None of
    // them contains another, so replacing one cannot hit a second by mistake.
    frame.addText(u"第四个"_s, {500, 20, 0}, 5);
    frame.addText(u"第二十四个"_s, {420, 40, 0}, 3.5);
    frame.addMText({500, 30, 0}, 0, u"第五个"_s)->setHeight(3.5);
    // Places the title block inside the frame: 404 + 180 = 584, ten short of the right edge at
    // 594. As a nested reference it comes into model space only when the frame is exploded.
    frame.insertBlock({404, 10, 0}, u"kmr"_s, 1, 1, 1, 0);
    t.saveAs(templ);
}

// The title-block and scaling steps of a drawing job on the template.
void drawConditionDiagram(const QString &templ, const QString &out)
{
    Application acad;
    acad.setVisible(true);
    // The document is held by the application, so the reference must not be used once it is closed
    // at the end.
    Document &doc = acad.documents().open(templ);
    Block &ms = doc.modelSpace();
    // The drawing is built at full size with the sheet enlarged by this factor, then everything is
    // divided by it. The same number picks the dimension style by name, so the template must hold
    // a jl1-50.
    const int sc = 50;
    doc.setActiveDimStyle(doc.dimStyles().item(u"jl1-%1"_s.arg(sc)));
    // At fifty times its size the frame is 29700 wide. Its corner at -5200, -20000 comes to lie at
    // -104, -400 after the scaling below.
    ms.insertBlock({-104.0 * sc, -20000, 0}, u"c2"_s, sc, sc, 1.0, 0.0);
    doc.regen(1);
    // The first pass puts the frame's members into model space, the second erases the references
    // themselves. The texts can be filled in only after this, because until then they belong to
    // the block and not to model space.
    for (Entity *e : doc.modelSpace().entities())
        if (e->entityName() == u"AcDbBlockReference" && e->as<BlockReference>()->name() == u"c2")
            e->as<BlockReference>()->explode();
    for (Entity *e : doc.modelSpace().entities())
        if (e->entityName() == u"AcDbBlockReference" && e->as<BlockReference>()->name() == u"c2")
            e->erase();
    const std::pair<QString, QString> fields[] = {{u"第二十四个"_s, u"椭圆封头DN1200"_s},
                                                  {u"第四个"_s, u"1:50"_s},
                                                  {u"第五个"_s, u"6"_s}};
    // The whole text is replaced, not just the part that matched. None of the new texts contains a
    // later placeholder, so the order of the fields does not matter.
    for (const auto &[find, repl] : fields)
        for (Entity *e : doc.modelSpace().entities())
            if ((e->entityName() == u"AcDbText" || e->entityName() == u"AcDbMText")
                && e->textString().contains(find))
                e->setTextString(repl);
    // Must come after the frame was taken apart, since its title block was not in model space
    // before. Again one pass explodes and one erases; conditionDiagramFlow expects no reference at
    // all in the output.
    for (Entity *e : doc.modelSpace().entities())
        if (auto *r = e->as<BlockReference>(); r && r->name() == u"kmr")
            r->explode();
    for (Entity *e : doc.modelSpace().entities())
        if (auto *r = e->as<BlockReference>(); r && r->name() == u"kmr")
            r->erase();
    // From here on coordinates are full-size millimetres: the dimension spans 16000, and the text
    // height 130 is chosen to be 130 / 50 = 2.6 on the sheet.
    ms.addLine({-600, 0, 0}, {600, 0, 0})->setLayer(u"中心线"_s);
    ms.addDimAligned({600, 0, 0}, {600, -16000, 0}, {1600, -8000, 0})->setLayer(u"标注"_s);
    MText *tag = ms.addMText({50, -3000, 0}, 0, u"M1"_s);
    tag->setHeight(130);
    tag->setLayer(u"文本"_s);
    MLeader *call = ms.addMLeader({600, -4000, 0}, {1500, -3500, 0});
    call->setTextString(u"1"_s);
    call->setTextHeight(130);
    // Brings frame and content to sheet size together, so it has to run after the last entity is
    // added. The 16000 span becomes 320, and the style's factor of 50 makes its text read 16000
    // again.
    for (Entity *e : ms.entities())
        if (e->objectId() != 0)
            e->scaleEntity({0, 0, 0}, 1.0 / sc);
    // If the direct call is refused the same zoom is asked for as a typed command; only CadError
    // is caught, anything else ends the test.
    try {
        acad.zoomExtents();
    } catch (const CadError &) {
        doc.sendCommand(u"ZOOM\nE\n"_s);
    }
    // Saved under another name than the one opened, which is what keeps the template's bytes
    // unchanged.
    doc.saveAs(out);
    doc.close();
    acad.quit();
}

// Returns the full path so that calls can be chained with load. A name used twice in one directory
// replaces the earlier file, so tests sharing m_dir choose different names.
QString writeTo(const QTemporaryDir &dir, const Document &doc, const QString &name)
{
    const QString path = dir.filePath(name);
    dxf::save(doc, path);
    return path;
}

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace

// Tests of the engine against itself: write, read back, compare, and refuse what is broken. Qt
// Test runs the private slots in their order here, and a slot ending in _data supplies the rows
// for the one of the same name. They share only the directory, so each builds its own document.
class TestCadDxf : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void roundTrip_data();
    void roundTrip();
    void writeIsDeterministic();
    void anglesReadBackAsWritten();
    void tablesRoundTrip();
    void chineseRoundTrip();
    void fileStructure();
    void longMText();
    void missingOrUnreadable_data();
    void missingOrUnreadable();
    void onlyRegularFilesAreRead_data();
    void onlyRegularFilesAreRead();
    void corruptFiles_data();
    void corruptFiles();
    void truncatedAnywhere();
    void mutatedFiles();
    void keptCrashers();
    void hostileFilesReadLinearly_data();
    void hostileFilesReadLinearly();
    void nestingCap_data();
    void nestingCap();
    void foreignInput();
    void conditionDiagramFlow();
    void placedTextsReadBack();
    void unwritableOutputKeepsOldFile();
    void saveFailureReasons_data() { kolmira::test::addFailingSaveRows(); }
    void saveFailureReasons();
    void failingDeviceReported();

private:
    // Removed with everything in it when the test object goes, so no test cleans up its files.
    QTemporaryDir m_dir;
};

void TestCadDxf::initTestCase()
{
    // A failure in initTestCase stops Qt Test from running the other slots, so they can take the
    // directory for granted.
    QVERIFY(m_dir.isValid());
}

void TestCadDxf::roundTrip_data()
{
    QTest::addColumn<Builder>("build");
    for (const Sample &sample : samples())
        QTest::newRow(sample.name) << sample.build;
}

void TestCadDxf::roundTrip()
{
    QFETCH(Builder, build);
    Document doc;
    build(doc);
    // Builds a file name from the row's tag, so each row leaves its own pair of files.
    const QString tag = QString::fromLatin1(QTest::currentDataTag())
                            .replace(QLatin1Char(' '), QLatin1Char('_'));
    const QString first = writeTo(m_dir, doc, tag + u".dxf"_s);
    auto back = dxf::load(first);
    // The engine's own files must read without a single warning; one here means that the writer
    // produced something the reader did not fully take.
    QVERIFY2(back->readWarnings().isEmpty(), qPrintable(back->readWarnings().join(u"\n"_s)));
    QCOMPARE(describeBlock(back->modelSpace()), describeBlock(doc.modelSpace()));
    // The loop below goes over the original's blocks only and would miss extra ones, such as a
    // dimension's geometry block left behind as an ordinary block; the count catches those.
    QCOMPARE(back->blocks().count(), doc.blocks().count());
    for (const Block &b : doc.blocks()) {
        const Block &rb = back->blocks().item(b.name());
        QCOMPARE(rb.name(), b.name());
        QCOMPARE(pt(rb.origin()), pt(b.origin()));
        QCOMPARE(describeBlock(rb), describeBlock(b));
    }
    // Writing what was read keeps it (angles pass through degrees, so
    // compare the model rather than the bytes).
    const QString second = writeTo(m_dir, *back, tag + u"-again.dxf"_s);
    auto third = dxf::load(second);
    // Compared with the original and not with the first reading, so small losses adding up over
    // two passes would show.
    QCOMPARE(describeBlock(third->modelSpace()), describeBlock(doc.modelSpace()));
}

void TestCadDxf::writeIsDeterministic()
{
    Document doc;
    everything(doc);
    QBuffer a, b;
    a.open(QIODevice::WriteOnly);
    b.open(QIODevice::WriteOnly);
    dxf::write(doc, a);
    dxf::write(doc, b);
    // Equal bytes from two writings of one document mean that the output holds no clock time or
    // random identifier, and that writing does not change what is written next.
    QCOMPARE(a.data(), b.data());
    // A read-back writes the same bytes: angles go through degrees that
    // convert back to themselves, a dimension's line through its own foot.
    Document plain;
    plainDrawing(plain);
    const QString first = writeTo(m_dir, plain, u"plain.dxf"_s);
    const QString second = writeTo(m_dir, *dxf::load(first), u"plain-again.dxf"_s);
    QCOMPARE(readAll(second), readAll(first));
    const QString all = writeTo(m_dir, doc, u"everything.dxf"_s);
    const QString allAgain = writeTo(m_dir, *dxf::load(all), u"everything-again.dxf"_s);
    // The same demand on the drawing with every kind of entity. roundTrip would miss a difference
    // its description leaves out, whereas here one changed digit is enough to fail.
    QCOMPARE(readAll(allAgain), readAll(all));
}

// Angles a file holds in degrees (arcs, texts, references, dimensions) and
// the direction of a multi-line text: read back and written again, the same
// bytes, whatever the angle.
void TestCadDxf::anglesReadBackAsWritten()
{
    Document doc;
    doc.blocks().add(u"b"_s, &doc).addLine({0, 0, 0}, {1, 0, 0});
    Block &ms = doc.modelSpace();
    for (int k = 0; k < 500; ++k) {
        // Runs from 0.001 to about 6.16 radians, just under a full turn. The arc ends at 2 * a +
        // 1, which reaches about 13.3, so angles beyond one and even two turns are covered as
        // well.
        const double a = k * 0.0123456789 + 1e-3;
        const Point3 at{double(k), 0, 0};
        ms.addArc(at, 5, a, 2 * a + 1);
        ms.addText(u"角"_s, at, 2.5)->setRotation(a);
        ms.addMText(at, 0, u"方向"_s)->setRotation(a);
        ms.insertBlock(at, u"b"_s, 1, 1, 1, a);
        // The points are offset from the entity's own place, so each dimension measures the same
        // span at a different angle.
        ms.addDimRotated(at, at + Point3{10, 3, 0}, at + Point3{0, 8, 0}, a);
    }
    const QString first = writeTo(m_dir, doc, u"angles.dxf"_s);
    const QString second = writeTo(m_dir, *dxf::load(first), u"angles-again.dxf"_s);
    QCOMPARE(readAll(second), readAll(first));
}

void TestCadDxf::tablesRoundTrip()
{
    Document doc;
    ownTables(doc);
    const QString path = writeTo(m_dir, doc, u"tables.dxf"_s);
    auto back = dxf::load(path);
    QCOMPARE(back->layers().count(), doc.layers().count());
    // Goes through the original's layers; item finds the counterpart by name, so the order in the
    // file does not matter, and the count above rules out extra ones.
    for (const Layer &l : doc.layers()) {
        const Layer &r = back->layers().item(l.name());
        QCOMPARE(r.name(), l.name());
        QCOMPARE(r.color(), l.color());
        QCOMPARE(r.linetype()->name(), l.linetype()->name());
        QCOMPARE(r.lineweight(), l.lineweight());
        QCOMPARE(r.isOn(), l.isOn());
        QCOMPARE(r.isFrozen(), l.isFrozen());
        QCOMPARE(r.isPlottable(), l.isPlottable());
    }
    QCOMPARE(back->linetypes().item(u"DOT2"_s).pattern(), doc.linetypes().item(u"DOT2"_s).pattern());
    // CENTER comes with the document and was not set in this test: dash, gap, short dash, gap. It
    // shows that the predefined patterns are written out too.
    QCOMPARE(back->linetypes().item(u"CENTER"_s).pattern().size(), 4);
    const TextStyle &rf = back->textStyles().item(u"仿宋"_s);
    QCOMPARE(rf.fontFile(), u"gbenor.shx"_s);
    QCOMPARE(rf.bigFontFile(), u"gbcbig.shx"_s);
    QCOMPARE(rf.widthFactor(), 0.7);
    QCOMPARE(back->textStyles().item(Document::cjkTextStyleName()).fontFamily(), u"SimSun"_s);
    const DimStyle &rs = back->dimStyles().item(u"tb1-6"_s);
    QCOMPARE(rs.linearFactor(), 6.0);
    QCOMPARE(rs.textHeight(), 2.5);
    QCOMPARE(rs.arrowSize(), 3.0);
    QCOMPARE(rs.extensionOffset(), 1.0);
    QCOMPARE(rs.extensionBeyond(), 2.0);
    QCOMPARE(rs.textGap(), 0.8);
    QCOMPARE(rs.overallScale(), 1.5);
    QCOMPARE(rs.decimals(), 3);
    QCOMPARE(rs.suppressTrailingZeros(), false);
    QCOMPARE(rs.textAbove(), false);
    QCOMPARE(rs.decimalSeparator(), QLatin1Char(','));
    QCOMPARE(rs.textStyle()->name(), u"仿宋"_s);
    QCOMPARE(back->activeDimStyle().name(), u"tb1-6"_s);
    QCOMPARE(back->activeLayer().name(), u"中心线"_s);
    QCOMPARE(back->activeTextStyle().name(), u"仿宋"_s);
    const MLeaderStyle &rml = back->activeMLeaderStyle();
    QCOMPARE(rml.name(), u"序号"_s);
    QCOMPARE(rml.textHeight(), 130.0);
    QCOMPARE(rml.arrowSize(), 100.0);
    QCOMPARE(rml.doglegLength(), 250.0);
    QCOMPARE(rml.landingGap(), 40.0);
    QCOMPARE(rml.textStyle()->name(), u"仿宋"_s);
    // Adding and activating a style of one's own must not push out the standard one.
    QVERIFY(back->mleaderStyles().find(u"Standard"_s));
    MLeader *leader = back->modelSpace().addMLeader({0, 0, 0}, {1, 1, 0}); // takes the style's sizes
    QCOMPARE(leader->arrowSize(), 100.0);
    QCOMPARE(back->view().center.y, 200.0);
    QCOMPARE(back->view().height, 594.0);
    QCOMPARE(back->view().aspect, 1.5);
}

void TestCadDxf::chineseRoundTrip()
{
    Document doc;
    chineseDrawing(doc);
    // The file name is Chinese as well, so the path is tested along with the contents.
    const QString path = writeTo(m_dir, doc, u"中文.dxf"_s);
    auto back = dxf::load(path);
    QStringList read;
    // The block reference at the end of model space is no text and is passed over, leaving the
    // fourteen strings.
    for (Entity *e : back->modelSpace().entities())
        if (auto *t = e->as<TextEntity>())
            read << t->textString();
    QStringList expected;
    for (const QString &t : chineseTexts)
        expected << t << t;
    QCOMPARE(read, expected);
    // The order of entities is kept, so the first one is the first TEXT, the kind that was given a
    // layer.
    QCOMPARE(back->modelSpace().item(0)->layer(), u"文本图层"_s);
    QCOMPARE(back->blocks().item(u"图框"_s).count(), int(chineseTexts.size()));
}

void TestCadDxf::fileStructure()
{
    Document doc;
    everything(doc);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    dxf::write(doc, buffer);
    const QByteArray data = buffer.data();
    // No byte order mark: the file has to begin with the group code of its first section.
    QVERIFY(!data.startsWith("\xEF\xBB\xBF"));
    QVERIFY(data.startsWith(
        "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1027\n  9\n$DWGCODEPAGE\n"));
    QVERIFY(data.endsWith("  0\nEOF\n"));
    QVERIFY(!data.contains('\r'));
    // Sections in order.
    qsizetype last = -1;
    // The search starts from the beginning each time. A missing section gives -1, which is not
    // above last even in the first round, so absence and wrong order fail the same check.
    for (const char *s : {"HEADER", "CLASSES", "TABLES", "BLOCKS", "ENTITIES", "OBJECTS"}) {
        const qsizetype at = data.indexOf(QByteArray("SECTION\n  2\n") + s + '\n');
        QVERIFY2(at > last, s);
        last = at;
    }
    // Handles are unique, and $HANDSEED is above all of them.
    const QList<QByteArray> lines = data.split('\n');
    QSet<quint64> handles;
    quint64 seed = 0;
    // A DXF file is pairs of lines, group code then value, so even indices are codes. The bound i
    // + 1 leaves out the empty piece after the final line break.
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        const QByteArray code = lines[i].trimmed();
        // Handles stand under code 5, and under 105 in dimension style entries. Both share one
        // number space, so they go into one set.
        if (code == "5" || code == "105") {
            bool ok = false;
            const quint64 h = lines[i + 1].toULongLong(&ok, 16);
            QVERIFY(ok && h != 0);
            // $HANDSEED uses code 5 too, but holds the next free handle and not one in use. It is
            // known by the value line just before, and must stay out of the set or the comparison
            // below would be wrong.
            if (i >= 2 && lines[i - 1] == "$HANDSEED") {
                seed = h;
                continue;
            }
            QVERIFY2(!handles.contains(h), lines[i + 1].constData());
            handles.insert(h);
        }
    }
    QVERIFY(seed > *std::max_element(handles.begin(), handles.end()));
    // With n handles in use and none skipped they are 1 to n, and the seed is n + 1: three handles
    // would give 4.
    QCOMPARE(seed, quint64(handles.size() + 1)); // dense: nothing skipped, nothing reused
    // Every dimension has its own geometry block.
    QCOMPARE(data.count("\nDIMENSION\n"), 4);
    QVERIFY(data.contains("\n*D4\n"));
    QVERIFY(!data.contains("\n*D5\n"));
    // Numbers never carry a decimal comma, integer codes never a point.
    QVERIFY(!data.contains("\n 70\n1.0"));
}

void TestCadDxf::longMText()
{
    const QString text = longText();
    Document doc;
    doc.modelSpace().addMText({0, 0, 0}, 0, text);
    const QString path = writeTo(m_dir, doc, u"long-mtext.dxf"_s);
    QVERIFY(readAll(path).contains("\n  3\n")); // split into 250-character chunks
    auto back = dxf::load(path);
    QCOMPARE(back->modelSpace().item(0)->textString(), text);
}

void TestCadDxf::missingOrUnreadable_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("named");
    // The second column is the part of the path that the message must contain, here the file name
    // without its folder.
    QTest::newRow("missing") << u"zelbo/c - COPY.dxf"_s << u"c - COPY.dxf"_s;
    QTest::newRow("directory") << QDir::tempPath() << QDir::tempPath();
    QTest::newRow("empty name") << QString() << QString();
}

void TestCadDxf::missingOrUnreadable()
{
    QFETCH(QString, path);
    QFETCH(QString, named);
    Application acad;
    try {
        acad.documents().open(path);
        QFAIL("opened");
    } catch (const CadError &e) {
        QVERIFY2(e.message().contains(named), qPrintable(e.message()));
    }
    // A failed open must not leave a half-made document in the application's list.
    QCOMPARE(acad.documents().count(), 0);
}

void TestCadDxf::onlyRegularFilesAreRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason"); // empty: the drawing opens
    // Must match the reader's message word for word; a change of wording there has to be repeated
    // here.
    const QString notAFile = u"这不是普通文件（可能是管道或设备）"_s;
    QTest::newRow("a pipe named x.dxf") << u"pipe"_s << notAFile;
    QTest::newRow("/dev/zero") << u"zero"_s << notAFile;
    QTest::newRow("a link to a pipe") << u"link to pipe"_s << notAFile;
    QTest::newRow("a folder named x.dxf") << u"folder"_s << u"图形文件路径是文件夹"_s;
    QTest::newRow("a link to a drawing") << u"link to drawing"_s << QString();
}

// A pipe waits for a writer for ever and /dev/zero never ends: both are
// refused at once, naming the file; a link to a drawing is read as the
// drawing.
void TestCadDxf::onlyRegularFilesAreRead()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString drawing = dir.filePath(u"图.dxf"_s);
    Document doc;
    doc.modelSpace().addCircle({1, 2, 0}, 3);
    doc.saveAs(drawing);
    const QString pipe = dir.filePath(u"fifo.dxf"_s);
    // Made for every row, used by those that name it. Nothing ever opens it for writing, so a
    // reader that simply opened it would wait.
    QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QString path = dir.filePath(u"x.dxf"_s);
    if (kind == u"pipe")
        path = pipe;
    else if (kind == u"zero")
        path = u"/dev/zero"_s;
    else if (kind == u"link to pipe")
        QVERIFY(QFile::link(pipe, path));
    else if (kind == u"folder")
        QVERIFY(QDir().mkpath(path));
    else if (kind == u"link to drawing")
        QVERIFY(QFile::link(drawing, path));

    QElapsedTimer clock;
    clock.start();
    QString message;
    // Stays null when load throws, which tells a refusal from a success after the try block.
    std::unique_ptr<Document> read;
    try {
        read = dxf::load(path);
    } catch (const CadError &e) {
        message = e.message();
    }
    // Bounds the refusal as well as the reading: finding out that something is no regular file
    // must not involve reading from it.
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    if (reason.isEmpty()) {
        QVERIFY2(read, qPrintable(message));
        QCOMPARE(read->modelSpace().count(), 1);
    } else {
        QVERIFY(!read);
        QVERIFY2(message.contains(path) && message.contains(reason), qPrintable(message));
    }
}

void TestCadDxf::corruptFiles_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text") << QByteArray("hello\nworld\n");
    // The length is given because the data ends in a zero byte, at which the plain constructor
    // would stop: 18 letters, two line-end characters, 0x1a and the zero make 22. The next row is
    // sized for the same reason.
    QTest::newRow("binary dxf") << QByteArray("AutoCAD Binary DXF\r\n\x1a\0", 22);
    QTest::newRow("dwg") << QByteArray("AC1027\0\0\0\0", 10);
    QTest::newRow("no EOF") << QByteArray("  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n");
    QTest::newRow("section never ends")
        << QByteArray("  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\n1\n");
    QTest::newRow("bad code") << QByteArray(
        "  0\nSECTION\n  2\nENTITIES\nxx\nLINE\n  0\nENDSEC\n  0\nEOF\n");
    QTest::newRow("code out of range")
        << QByteArray("  0\nSECTION\n  2\nENTITIES\n99999\nLINE\n  0\nENDSEC\n  0\nEOF\n");
    // A decimal comma, as a program using the system's number format might write. It must be
    // refused, not read as 1.
    QTest::newRow("bad number") << QByteArray(
        "  0\nSECTION\n  2\nENTITIES\n  0\nCIRCLE\n 10\n1,5\n  0\nENDSEC\n  0\nEOF\n");
    QTest::newRow("nan number") << QByteArray(
        "  0\nSECTION\n  2\nENTITIES\n  0\nCIRCLE\n 10\nnan\n  0\nENDSEC\n  0\nEOF\n");
    // Beyond the largest double, about 1.8e308, so it would turn into infinity if the conversion
    // were not checked.
    QTest::newRow("huge number") << QByteArray(
        "  0\nSECTION\n  2\nENTITIES\n  0\nCIRCLE\n 40\n1e999\n  0\nENDSEC\n  0\nEOF\n");
    QTest::newRow("code without value") << QByteArray("  0\nSECTION\n  2\nENTITIES\n  0");
    // The section ends while a table is still open, and in the next row while a block is; both are
    // well-formed pairs whose nesting is wrong.
    QTest::newRow("table without end") << QByteArray(
        "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n  0\nLAYER\n  2\nx\n  0\nENDSEC\n  0\nEOF\n");
    QTest::newRow("block without end") << QByteArray(
        "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  2\nB\n  0\nLINE\n  0\nENDSEC\n  0\nEOF\n");
}

void TestCadDxf::corruptFiles()
{
    QFETCH(QByteArray, data);
    const QString path = m_dir.filePath(u"corrupt.dxf"_s);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
    // Closed before opening it again, so that the reader sees all the bytes. Opening for writing
    // empties the file, so a row does not inherit data from the one before.
    f.close();
    try {
        Document::open(path);
        QFAIL("a corrupt file was accepted");
    } catch (const CadError &e) {
        QVERIFY2(e.message().contains(u"corrupt.dxf"_s), qPrintable(e.message()));
    }
}

void TestCadDxf::truncatedAnywhere()
{
    Document doc;
    everything(doc);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    dxf::write(doc, buffer);
    const QByteArray data = buffer.data();
    // Cut at many places, some inside a line, some at line ends: every
    // truncated file is refused with an error, never half-read.
    int refused = 0;
    // The last eight bytes are the final group, two blanks, 0, EOF and two line ends. Cuts stop
    // before them, because a file lacking only its last line break could still be complete.
    for (qsizetype cut = 0; cut < data.size() - 8; cut += 997) {
        try {
            dxf::read(QByteArrayView(data).first(cut), u"cut"_s);
        } catch (const CadError &) {
            ++refused;
            continue;
        }
        QFAIL(qPrintable(u"truncated at %1 was accepted"_s.arg(cut)));
    }
    // Guards against the loop having had next to nothing to cut, should the sample drawing ever
    // become tiny.
    QVERIFY(refused > 10);
}

void TestCadDxf::mutatedFiles()
{
    // A short mutation fuzz with a fixed seed: each mutated file must either
    // read or be refused with CadError. (A longer run: cad_fuzz_dxf.)
    Document doc;
    everything(doc);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    dxf::write(doc, buffer);
    const QByteArray original = buffer.data();
    // The fixed seed gives the same edits on each run, so a failure can be repeated. The edits
    // also depend on the written bytes, so a change to the drawing or the writer gives different
    // files.
    QRandomGenerator rng(20261221);
    static const char *const tokens[]
        = {"0",     "-1",     "1e308",   "nan",      "999999999",       "  0\nEOF",
           "*D1",   "kmr",    "^",       "\xff\xfe", "SECTION",         "ENDSEC",
           "BLOCK", "INSERT", "  2\nc2", " 66\n1",   " 90\n2000000000", "-1e-320"};
    int accepted = 0;
    for (int round = 0; round < 400; ++round) {
        QByteArray data = original;
        const int edits = 1 + rng.bounded(4);
        for (int k = 0; k < edits; ++k) {
            // A position inside the data. Four edits remove at most 4 × 63 bytes, so the array
            // cannot run empty and the bound stays above zero.
            const qsizetype at = qsizetype(rng.bounded(quint32(data.size())));
            switch (rng.bounded(4)) {
            case 0:
                data[at] = char(rng.bounded(256));
                break;
            case 1:
                data.remove(at, qsizetype(rng.bounded(64)));
                break;
            case 2:
                // Pieces the reader gives meaning to: extreme numbers, early ends, names of blocks
                // in this drawing, counts far too large. Random bytes alone would seldom form
                // them.
                data.insert(at, tokens[rng.bounded(quint32(std::size(tokens)))]);
                break;
            default: {
                const qsizetype from = qsizetype(rng.bounded(quint32(data.size())));
                // Copies up to 199 bytes from elsewhere in the file, which can yield repeated
                // handles, names or section starts.
                data.insert(at, data.mid(from, qsizetype(rng.bounded(200))));
            }
            }
        }
        // Only CadError counts as a refusal. Any other exception, or a crash in one of the steps
        // after reading, fails the test.
        try {
            auto d = dxf::read(data, u"mutated"_s);
            // What was read must be usable: extents, writing, exploding.
            (void) d->extents();
            QBuffer out;
            out.open(QIODevice::WriteOnly);
            dxf::write(*d, out);
            for (Entity *e : d->modelSpace().entities())
                if (auto *r = e->as<BlockReference>())
                    r->explode();
            ++accepted;
        } catch (const CadError &) {
        }
    }
    // If every file were refused, the steps after reading would have gone untested without notice.
    QVERIFY(accepted > 0);
}

void TestCadDxf::keptCrashers()
{
    // Hostile inputs kept as found or made (block cycles, exponential
    // nesting, absurd counts): each reads or is refused, and what is read
    // can be measured, drawn into DXF again and exploded.
    const QDir dir(QStringLiteral(KOLMIRA_SOURCE_DIR "/tests/cad/data/fuzz"));
    const QStringList files = dir.entryList({u"*.dxf"_s}, QDir::Files, QDir::Name);
    // A wrong path would give an empty list and a test that passes without checking anything.
    QVERIFY(!files.isEmpty());
    for (const QString &name : files) {
        QElapsedTimer timer;
        timer.start();
        try {
            auto d = Document::open(dir.filePath(name));
            (void) d->extents();
            QBuffer out;
            out.open(QIODevice::WriteOnly);
            dxf::write(*d, out);
            for (Entity *e : d->modelSpace().entities())
                if (auto *r = e->as<BlockReference>())
                    r->explode();
            if (name == u"block-cycles.dxf") {
                // A → B is kept; B → A and S → S would close cycles and are dropped.
                QCOMPARE(d->blocks().item(u"A"_s).count(), 1);
                QCOMPARE(d->blocks().item(u"B"_s).count(), 0);
                QCOMPARE(d->blocks().item(u"S"_s).count(), 0);
                QVERIFY(!d->readWarnings().isEmpty());
            }
        } catch (const CadError &) {
        }
        // Stands after the catch, so a refusal has to come in time too. The time covers measuring,
        // writing and exploding as well, where nested blocks can multiply.
        QVERIFY2(timer.elapsed() < 20000, qPrintable(name));
    }
}

void TestCadDxf::hostileFilesReadLinearly_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("refused");
    namespace h = kolmira::test::hostiledxf;
    QTest::newRow("20 000 layers") << h::manyLayers(20000) << false;
    QTest::newRow("20 000 blocks") << h::manyBlocks(20000) << false;
    QTest::newRow("20 000 nested references") << h::referenceChain(20000) << true;
}

void TestCadDxf::hostileFilesReadLinearly()
{
    // What a file holds must not make reading it slower than reading plain
    // lines of the same size. Both are timed here by the thread's own CPU
    // time, so that other programs on a loaded machine do not count, in
    // alternate runs, the best of five each. Read quadratically these files
    // took over a hundred times the plain file; read linearly they take 1.2
    // to 2.3 times it on a quiet machine and up to 2.9 times under a full
    // load (the blocks and the chain allocate more than plain lines and feel
    // the other programs' use of the caches), hence four times as the bound.
    QFETCH(QByteArray, data);
    QFETCH(bool, refused);
    // Large enough for the times to stand well above the noise of the clock.
    QVERIFY(data.size() > 1'000'000);
    const QByteArray plain = kolmira::test::hostiledxf::plainLines(data.size());
    const auto cpuNs = [] {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return qint64(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
    };
    const auto timed = [&](const QByteArray &bytes, QString *refusal) {
        const qint64 start = cpuNs();
        try {
            // The document lives inside the try block, so freeing it is part of the time measured;
            // for a refused file the time runs until the exception is caught.
            auto doc = dxf::read(bytes, u"hostile.dxf"_s);
            (void) doc->extents();
        } catch (const CadError &e) {
            if (refusal)
                *refusal = e.message();
        }
        return cpuNs() - start;
    };
    QString refusal;
    qint64 plainNs = std::numeric_limits<qint64>::max();
    qint64 hostileNs = std::numeric_limits<qint64>::max();
    for (int run = 0; run < 5; ++run) {
        plainNs = std::min(plainNs, timed(plain, nullptr));
        // Both kinds take turns within one loop, so a slow spell of the machine touches both, and
        // the smallest of the runs is the least disturbed one.
        hostileNs = std::min(hostileNs, timed(data, &refusal));
    }
    QCOMPARE(!refusal.isEmpty(), refused);
    // The chain must be refused because of its depth: the message has to name the cap, so a
    // refusal for another reason fails.
    if (refused)
        QVERIFY2(refusal.contains(QString::number(MaxBlockNesting)), qPrintable(refusal));
    // If the plain file takes 50 ms, the hostile one may take up to 200.
    QVERIFY2(hostileNs <= 4 * plainNs,
             qPrintable(
                 u"%1 ms against %2 ms for plain lines"_s.arg(hostileNs / 1e6).arg(plainNs / 1e6)));
}

void TestCadDxf::nestingCap_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("read");
    QTest::newRow("at the cap") << MaxBlockNesting << true;
    QTest::newRow("one beyond") << MaxBlockNesting + 1 << false;
}

void TestCadDxf::nestingCap()
{
    // References nested as deep as the cap are measured to the innermost
    // line; one level more and the file is refused with the cap named,
    // instead of being shown as an empty drawing.
    QFETCH(int, depth);
    QFETCH(bool, read);
    const QByteArray data = kolmira::test::hostiledxf::referenceChain(depth);
    try {
        auto doc = dxf::read(data, u"deep.dxf"_s);
        // Reached only when nothing was thrown, so for the row beyond the cap it reports a file
        // that should have been refused.
        QVERIFY(read);
        const Extents ext = doc->extents();
        QVERIFY(!ext.isEmpty());
        // The innermost block holds the chain's line, so this value arrives only if the extents
        // were followed through all the levels.
        QCOMPARE(ext.max().x, 1.0);
        QVERIFY(doc->readWarnings().isEmpty());
    } catch (const CadError &e) {
        QVERIFY2(!read, qPrintable(e.message()));
        QVERIFY2(e.message().contains(u"deep.dxf"_s)
                     && e.message().contains(QString::number(MaxBlockNesting)),
                 qPrintable(e.message()));
    }
}

void TestCadDxf::foreignInput()
{
    // Constructs other programs write: old POLYLINE, undefined layer,
    // unsupported entities, comments, CRLF line ends, an R2000 code page file.
    const QByteArray data
        = "999\r\ncomment\r\n  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nAC1015\r\n  9\r\n$DWGCODEPAGE\r\n"
          "  3\r\nANSI_936\r\n  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nENTITIES\r\n"
          "  0\r\nPOLYLINE\r\n  8\r\nOUTLINE\r\n 66\r\n1\r\n 70\r\n1\r\n"
          "  0\r\nVERTEX\r\n  8\r\nOUTLINE\r\n 10\r\n0\r\n 20\r\n0\r\n  0\r\nVERTEX\r\n  8\r\nOUTLINE\r\n 10\r\n10\r\n 20\r\n0\r\n 42\r\n1\r\n"
          "  0\r\nVERTEX\r\n  8\r\nOUTLINE\r\n 10\r\n10\r\n 20\r\n10\r\n  0\r\nSEQEND\r\n  8\r\nOUTLINE\r\n"
          "  0\r\nHATCH\r\n  8\r\n0\r\n  0\r\nTEXT\r\n  8\r\n0\r\n 10\r\n1\r\n 20\r\n2\r\n 40\r\n3\r\n  1\r\n\xd6\xd0\xce\xc4 \\U+4E2D\r\n"
          "  0\r\nMTEXT\r\n 10\r\n0\r\n 20\r\n0\r\n 40\r\n2\r\n  1\r\n{\\fSimSun|b0;\\H1.5x;A}\\PB \\U+4E2D\r\n"
          "  0\r\nCIRCLE\r\n 10\r\n0\r\n 20\r\n0\r\n 40\r\n-1\r\n"
          "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    auto doc = dxf::read(data, u"foreign"_s);
    Block &ms = doc->modelSpace();
    // Polyline, TEXT and MTEXT. The hatch is of an unsupported kind and the circle has a radius of
    // -1; both are left out and named in the warnings checked below.
    QCOMPARE(ms.count(), 3);
    auto *p = ms.item(0)->as<Polyline>();
    QVERIFY(p);
    QCOMPARE(p->vertexCount(), 3);
    QVERIFY(p->isClosed());
    // Group 42 stands at the second VERTEX, so the bulge belongs to index 1. A value of 1 is a
    // half circle.
    QCOMPARE(p->vertices()[1].bulge, 1.0);
    QCOMPARE(p->layer(), u"OUTLINE"_s);
    // The file has no layer table. The layer is created from its mere use and reported, so the
    // entity does not point to a missing one.
    QVERIFY(doc->layers().find(u"OUTLINE"_s));
    // Font and height codes and the braces are taken off, \P becomes a line break and \U+4E2D the
    // character it names.
    QCOMPARE(ms.item(2)->textString(), u"A\nB 中"_s);
    const QString textOfText = ms.item(1)->textString();
    // The TEXT has its Chinese in the bytes of the code page plus one \U+ escape. Either the bytes
    // come out decoded or the escape is kept as written; both results pass.
    QVERIFY2(textOfText.startsWith(u"中文"_s) || textOfText.contains(u"\\U+4E2D"_s),
             qPrintable(textOfText));
    const QString warnings = doc->readWarnings().join(u'\n');
    QVERIFY2(warnings.contains(u"HATCH"_s), qPrintable(warnings));
    QVERIFY2(warnings.contains(u"CIRCLE"_s), qPrintable(warnings)); // the negative radius
    QVERIFY2(warnings.contains(u"OUTLINE"_s), qPrintable(warnings));
}

void TestCadDxf::conditionDiagramFlow()
{
    // A template written and read back, then the title-block and scaling
    // steps of a drawing job, then the output read back.
    QTemporaryDir dir;
    const QString templ = dir.filePath(u"c - COPY.dxf"_s);
    writeFlowTemplate(templ);
    const QByteArray templateBytes = readAll(templ);
    const QString out = dir.filePath(u"工艺条件图.dxf"_s);
    drawConditionDiagram(templ, out);
    // Compared by bytes, so even a rewrite of the template with equal contents but another layout
    // would show.
    QCOMPARE(readAll(templ), templateBytes); // the template is never written

    auto back = dxf::load(out);
    QStringList texts;
    int refs = 0;
    for (Entity *e : back->modelSpace().entities()) {
        if (auto *t = e->as<TextEntity>())
            texts << t->textString();
        refs += e->as<BlockReference>() ? 1 : 0;
    }
    QCOMPARE(refs, 0);
    // In drawing order: the frame's three fields, then the title block's fixed text, taken apart
    // later, then the tag. The leader's 1 is absent because the reader has to join leader and text
    // into one MLeader again; left apart, its MTEXT would appear here.
    QCOMPARE(texts, (QStringList{u"1:50"_s, u"椭圆封头DN1200"_s, u"6"_s, u"设计单位"_s, u"M1"_s}));
    for (Entity *e : back->modelSpace().entities()) {
        if (auto *d = e->as<Dimension>()) {
            // The line is 16000 / 50 = 320 long on the sheet, and the style's factor of 50
            // restores the full size. The text height stays at the style's 3.5, unlike the heights
            // set on tag and leader, which become 2.6.
            QCOMPARE(d->measurementText(), u"16000"_s); // full-size millimetres on the 1:50 sheet
            QCOMPARE(d->textHeight(), 3.5);
        } else if (auto *m = e->as<MLeader>()) {
            QVERIFY(std::abs(m->textHeight() - 2.6) < 1e-9);
        } else if (auto *t = e->as<MText>(); t && t->textString() == u"M1") {
            QVERIFY(std::abs(t->height() - 2.6) < 1e-9);
        }
    }
    // The frame ends at sheet size: 594 wide.
    QVERIFY(std::abs(back->extents().width() - 594) < 1);
    QVERIFY(std::abs(back->view().center.x - back->extents().center().x) < 1e-6);
}

// Texts placed apart from their lines read back where the engine put them,
// with their overrides, and nothing else with them.
void TestCadDxf::placedTextsReadBack()
{
    Document doc;
    const QList<Dimension *> chain = placedTexts(doc);
    // The first text of the chain keeps its own place although it is wider than its span; the
    // second has to move. The fourth fits and has no position either.
    QVERIFY(!chain[0]->textPosition());
    QVERIFY(chain[1]->textPosition());
    QVERIFY(!chain[3]->textPosition());
    const QString path = writeTo(m_dir, doc, u"placed-texts.dxf"_s);
    const auto back = dxf::load(path);
    QList<Dimension *> read;
    for (Entity *e : back->modelSpace().entities()) {
        // The engine writes some texts and leader lines as entities of their own beside the
        // dimension. On reading they have to go back into it, so model space must hold dimensions
        // and nothing else.
        QVERIFY2(e->as<Dimension>(), qPrintable(e->entityName()));
        read << e->as<Dimension>();
    }
    QCOMPARE(read.size(), 4);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(read[i]->measurementText(), chain[i]->measurementText());
        QCOMPARE(read[i]->textOverride(), chain[i]->textOverride());
        QCOMPARE(read[i]->textPosition().has_value(), chain[i]->textPosition().has_value());
        QVERIFY(distance2(read[i]->geometry().textMiddle, chain[i]->geometry().textMiddle) < 1e-6);
    }
}

void TestCadDxf::unwritableOutputKeepsOldFile()
{
    Document doc;
    // Enough circles for the file to pass the 64 KB limit set further down, so the write breaks
    // off in the middle.
    for (int i = 0; i < 20000; ++i)
        doc.modelSpace().addCircle({double(i), 0, 0}, 1);
    // A folder that does not exist.
    QVERIFY_THROWS_EXCEPTION(CadError, doc.saveAs(m_dir.filePath(u"no/such/folder/out.dxf"_s)));
    // A folder in place of the file.
    const QString folder = m_dir.filePath(u"a-folder.dxf"_s);
    QVERIFY(QDir().mkpath(folder));
    QVERIFY_THROWS_EXCEPTION(CadError, doc.saveAs(folder));
    QVERIFY(QFileInfo(folder).isDir());

    // A write that fails part-way (file size limit; works for root too):
    // the user's old file stays as it was and nothing else is left behind.
    QTemporaryDir out;
    const QString path = out.filePath(u"工艺条件图.dxf"_s);
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old drawing");
    old.close();
    // Passing the size limit raises this signal, which by default ends the process. Ignored, it
    // lets the write fail with an error that the engine can report.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit is lowered, so it can be raised again afterwards without special rights.
    small.rlim_cur = 64 * 1024;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString message;
    try {
        doc.saveAs(path);
    } catch (const CadError &e) {
        message = e.message();
    }
    // Limit and signal go back before the checks, because a failing check leaves the function at
    // once and later tests would run under the limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    QVERIFY2(message.contains(u"工艺条件图.dxf"_s), qPrintable(message));
    QCOMPARE(readAll(path), QByteArray("old drawing"));
    // Hidden files are listed too, so a temporary file left next to the drawing would be found.
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{u"工艺条件图.dxf"_s});
    QCOMPARE(doc.fullName(), QString()); // a failed save does not rename the drawing
}

// Each reason a save fails for reaches the message in Chinese (a full disk
// is no "Unknown error"), and the drawing saved before stays.
void TestCadDxf::saveFailureReasons()
{
    QFETCH(int, cause);
    QFETCH(QString, reason);
    Document doc;
    for (int i = 0; i < 5000; ++i) // larger than the whole full disk
        doc.modelSpace().addCircle({double(i), 0, 0}, 1);
    kolmira::test::FailingSave place(cause, u"工艺条件图.dxf"_s, "old drawing");
    // Some causes cannot be set up on every machine; the row is then skipped with its reason and
    // not failed.
    if (!place.ready())
        QSKIP(qPrintable(place.skipReason()));
    // Noted before saving, because not every cause starts with an old drawing in place, and only
    // then can its contents be compared.
    const bool hasOld = QFileInfo(place.path()).isFile();
    QString message;
    try {
        doc.saveAs(place.path());
    } catch (const CadError &e) {
        message = e.message();
    }
    // The reason must be the end of the message after a colon, so neither a different text nor an
    // addition behind it passes.
    QVERIFY2(message.endsWith(u": "_s + reason), qPrintable(message));
    if (hasOld)
        QCOMPARE(readAll(place.path()), QByteArray("old drawing"));
}

namespace {
// Accepts data until the total passes 100000 bytes and fails from then on. The total also grows
// with a refused write, so the device does not recover. It makes the error appear in the middle of
// writing, after many successful calls.
class FailingDevice : public QIODevice
{
public:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 len) override
    {
        m_total += len;
        return m_total > 100000 ? -1 : len;
    }

private:
    qint64 m_total = 0;
};
} // namespace

void TestCadDxf::failingDeviceReported()
{
    Document doc;
    // Far more than 100000 bytes of entities, so the limit is reached whatever the size of the
    // tables before them.
    for (int i = 0; i < 30000; ++i)
        doc.modelSpace().addLine({0, 0, 0}, {double(i), 1, 0});
    FailingDevice device;
    device.open(QIODevice::WriteOnly);
    QVERIFY_THROWS_EXCEPTION(CadError, dxf::write(doc, device));
}

// The files the engine writes as an independent reader (Debian's ezdxf)
// takes them.
class TestCadDxfReaders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyFilePassesTheAudit();
    void readByEzdxf();
    void chineseReadByEzdxf();
    void placedTextsReadByEzdxf();

private:
    QTemporaryDir m_dir;
};

void TestCadDxfReaders::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // A skip in initTestCase skips the whole class, so without the reader these tests are reported
    // as skipped and not as failed.
    if (!ezdxfAvailable())
        QSKIP("Debian's python3-ezdxf is not installed");
}

// Every drawing the engine's own tests write, and the ones it writes back
// from what it read, audited by one ezdxf process.
void TestCadDxfReaders::everyFilePassesTheAudit()
{
    QStringList files;
    // Adds two files per drawing: the one written, and the one written again from what was read.
    // The second load takes files.last(), so the first has to be in the list by then.
    const auto write = [&](const Document &doc, const QString &name) {
        files << writeTo(m_dir, doc, name);
        files << writeTo(m_dir, *dxf::load(files.last()), u"again-"_s + name);
    };
    int i = 0;
    for (const Sample &sample : samples()) {
        Document doc;
        sample.build(doc);
        write(doc, u"sample-%1.dxf"_s.arg(i++));
    }
    const std::pair<const char *, Builder> others[] = {
        {"plain.dxf", plainDrawing},
        {"tables.dxf", ownTables},
        {"chinese.dxf", chineseDrawing},
        {"long-mtext.dxf",
         [](Document &doc) {
             doc.modelSpace().addMText({0, 0, 0}, 0, longText());
         }},
        {"placed-texts.dxf", [](Document &doc) { placedTexts(doc); }},
    };
    for (const auto &[name, build] : others) {
        Document doc;
        build(doc);
        write(doc, QString::fromLatin1(name));
    }
    const QString templ = m_dir.filePath(u"c - COPY.dxf"_s);
    writeFlowTemplate(templ);
    // Appended last, so files.last() is the path that the drawing is saved to in the next line.
    // Template and output are audited along with the rest.
    files << templ << m_dir.filePath(u"工艺条件图.dxf"_s);
    drawConditionDiagram(templ, files.last());
    // All the files go into one call, since starting a Python process for each would cost far more
    // than the audit.
    const QString problems = auditProblems(files);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void TestCadDxfReaders::readByEzdxf()
{
    Document doc;
    everything(doc);
    const QString path = writeTo(m_dir, doc, u"for-ezdxf.dxf"_s);
    const QString script = uR"PY(
import sys, json, math, ezdxf
from ezdxf.math import Vec3
doc = ezdxf.readfile(sys.argv[1]); msp = doc.modelspace()
out = {"version": doc.dxfversion, "insunits": doc.header["$INSUNITS"], "entities": [],
       "layers": {L.dxf.name: [L.dxf.color, L.dxf.linetype, L.dxf.lineweight] for L in doc.layers},
       "dimstyles": {s.dxf.name: [s.dxf.dimlfac, s.dxf.dimtxt, s.dxf.dimasz] for s in doc.dimstyles}}
for e in msp:
    d = {"type": e.dxftype(), "layer": e.dxf.layer}
    t = e.dxftype()
    if t in ("TEXT", "MTEXT"): d["text"] = e.plain_text()
    if t == "DIMENSION":
        p1, p2 = Vec3(e.dxf.defpoint2), Vec3(e.dxf.defpoint3)
        d["meas"] = p1.distance(p2) if e.dimtype == 1 else e.get_measurement()
        d["shown"] = [m.plain_text() for m in e.get_geometry_block().query("MTEXT")]
        d["dimtxt"] = e.override().get("dimtxt")
    if t == "LEADER": d["vertices"] = [list(v)[:2] for v in e.vertices]
    if t == "INSERT": d["name"] = e.dxf.name; d["scale"] = [e.dxf.xscale, e.dxf.yscale]; d["rot"] = e.dxf.rotation
    if t == "ELLIPSE": d["ratio"] = e.dxf.ratio; d["params"] = [e.dxf.start_param, e.dxf.end_param]
    if t == "ARC": d["angles"] = [e.dxf.start_angle, e.dxf.end_angle]
    out["entities"].append(d)
print(json.dumps(out, ensure_ascii=False))
)PY"_s;
    QString error;
    const QString json = runPython(script, {path}, &error);
    // A null string means that the script failed, as opposed to printing nothing; the error text
    // is then shown.
    QVERIFY2(!json.isNull(), qPrintable(error));
    const QJsonObject o = QJsonDocument::fromJson(json.toUtf8()).object();
    QCOMPARE(o.value(u"version"_s).toString(), u"AC1027"_s);
    // 4 is the code for millimetres in $INSUNITS.
    QCOMPARE(o.value(u"insunits"_s).toInt(), 4);
    const QJsonArray ents = o.value(u"entities"_s).toArray();

    // Model space in order; a leader with text is LEADER + MTEXT there.
    QStringList expectedTypes;
    // The list is built from the engine's own entities, so it follows changes to the sample
    // drawing. A new entity kind needs a case here, or the two lists differ in length.
    for (const Entity *e : doc.modelSpace().entities()) {
        switch (e->type()) {
        case EntityType::Line:
            expectedTypes << u"LINE"_s;
            break;
        case EntityType::Polyline:
            expectedTypes << u"LWPOLYLINE"_s;
            break;
        case EntityType::Arc:
            expectedTypes << u"ARC"_s;
            break;
        case EntityType::Circle:
            expectedTypes << u"CIRCLE"_s;
            break;
        case EntityType::Ellipse:
            expectedTypes << u"ELLIPSE"_s;
            break;
        case EntityType::Text:
            expectedTypes << u"TEXT"_s;
            break;
        case EntityType::MText:
            expectedTypes << u"MTEXT"_s;
            break;
        case EntityType::AlignedDimension:
        case EntityType::RotatedDimension:
            expectedTypes << u"DIMENSION"_s;
            break;
        case EntityType::MLeader:
            expectedTypes << u"LEADER"_s << u"MTEXT"_s;
            break;
        case EntityType::BlockReference:
            expectedTypes << u"INSERT"_s;
            break;
        }
    }
    QStringList types;
    for (const auto &v : ents)
        types << v.toObject().value(u"type"_s).toString();
    QCOMPARE(types, expectedTypes);

    // Runs through the reader's entities, which are more than the engine's: a leader takes two,
    // LEADER and then MTEXT. The leader branch therefore advances it a second time; without that
    // all later pairs would be shifted by one.
    int i = 0;
    for (const Entity *e : doc.modelSpace().entities()) {
        const QJsonObject x = ents[i++].toObject();
        QCOMPARE(x.value(u"layer"_s).toString(), e->layer());
        if (auto *t = e->as<TextEntity>()) {
            QCOMPARE(x.value(u"text"_s).toString(), t->textString());
        } else if (auto *d = e->as<Dimension>()) {
            // For the rotated dimension from -50 to 1150 this is the horizontal 1200, not the
            // distance of about 1216.6 between its points.
            QVERIFY(std::abs(x.value(u"meas"_s).toDouble() - d->measurement()) < 1e-6);
            // Read from the geometry block, the text a viewer draws, which need not agree with the
            // value in the entity unless the writer keeps them in step.
            QCOMPARE(x.value(u"shown"_s).toArray().first().toString(), d->measurementText());
            QCOMPARE(x.value(u"dimtxt"_s).toDouble(), d->textHeight());
        } else if (auto *m = e->as<MLeader>()) {
            const QJsonArray vs = x.value(u"vertices"_s).toArray();
            QCOMPARE(vs.first().toArray().at(0).toDouble(), m->arrowPoint().x);
            // The landing is the last vertex but one, since the LEADER goes on for one more vertex
            // after it.
            QCOMPARE(vs.at(vs.size() - 2).toArray().at(1).toDouble(), m->landingPoint().y);
            QCOMPARE(ents[i++].toObject().value(u"text"_s).toString(), m->textString());
        } else if (auto *r = e->as<BlockReference>()) {
            QCOMPARE(x.value(u"name"_s).toString(), r->name());
            QCOMPARE(x.value(u"scale"_s).toArray().at(0).toDouble(), r->xScale());
            // The file holds degrees and the engine radians, so the value is converted and
            // compared with a small tolerance.
            QVERIFY(std::abs(x.value(u"rot"_s).toDouble() - r->rotation() * 180 / pi) < 1e-9);
        } else if (auto *el = e->as<Ellipse>()) {
            QCOMPARE(x.value(u"ratio"_s).toDouble(), el->radiusRatio());
        } else if (auto *a = e->as<Arc>()) {
            QVERIFY(std::abs(x.value(u"angles"_s).toArray().at(0).toDouble()
                             - a->startAngle() * 180 / pi)
                    < 1e-9);
        }
    }
    const QJsonObject layers = o.value(u"layers"_s).toObject();
    QCOMPARE(layers.value(u"中心线"_s).toArray().at(0).toInt(), 1);
    QCOMPARE(layers.value(u"中心线"_s).toArray().at(1).toString(), u"CENTER"_s);
    QCOMPARE(layers.value(u"中心线"_s).toArray().at(2).toInt(), 18);
    QCOMPARE(o.value(u"dimstyles"_s).toObject().value(u"jl1-50"_s).toArray().at(0).toDouble(), 50.0);
}

void TestCadDxfReaders::chineseReadByEzdxf()
{
    Document doc;
    chineseDrawing(doc);
    const QString path = writeTo(m_dir, doc, u"中文.dxf"_s);
    QString error;
    // Asks for texts only, which leaves the block reference out. Each string prints as one line,
    // and skipping empty parts drops the one after the last line break.
    const QString out = runPython(
        u"import sys, ezdxf\nd = ezdxf.readfile(sys.argv[1])\nprint('\\n'.join(e.plain_text() for e in d.modelspace().query('TEXT MTEXT')))"_s,
        {path}, &error);
    QVERIFY2(!out.isNull(), qPrintable(error));
    QStringList expected;
    for (const QString &t : chineseTexts)
        expected << t << t;
    QCOMPARE(out.split(u'\n', Qt::SkipEmptyParts), expected);
}

// ezdxf reads a placed text where the engine put it: the user-location flag,
// the text middle, and the geometry block's text and leader drawn there.
void TestCadDxfReaders::placedTextsReadByEzdxf()
{
    Document doc;
    const QList<Dimension *> chain = placedTexts(doc);
    const QString path = writeTo(m_dir, doc, u"placed-texts.dxf"_s);
    // Per dimension: its flag, middle and text; the text and line count of
    // its block; the text and leaders written apart that name it.
    const QString script = uR"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
apart = {}
for e in doc.modelspace():
    if e.dxftype() in ("MTEXT", "LINE") and e.has_xdata("KOLMIRA"):
        owner = [v for c, v in e.get_xdata("KOLMIRA") if c == 1005][0]
        apart.setdefault(owner, []).append(e)
for e in doc.modelspace().query("DIMENSION"):
    block = e.get_geometry_block()
    texts = [t.dxf.insert for t in block.query("MTEXT")]
    own = apart.get(e.dxf.handle, [])
    texts += [t.dxf.insert for t in own if t.dxftype() == "MTEXT"]
    m = e.dxf.text_midpoint
    print("%d %.3f %.3f %d %.3f %.3f %d %d %d %d" % (e.dxf.dimtype & 128, m.x, m.y, len(texts),
          texts[0].x, texts[0].y, len(block.query("LINE")), len(block.query("MTEXT")),
          len([t for t in own if t.dxftype() == "LINE"]), e.dxf.text == " "))
)PY"_s;
    QString error;
    // One row of ten fields per dimension, in the order of model space, so row i belongs to
    // chain[i]. The indices used below follow the script's print format; a field added there
    // shifts them.
    const QStringList rows = runPython(script, {path}, &error).split(u'\n', Qt::SkipEmptyParts);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(rows.size(), 4);
    for (int i = 0; i < 4; ++i) {
        const QStringList f = rows[i].split(u' ');
        const DimensionGeometry g = chain[i]->geometry();
        QCOMPARE(f[0].toInt() != 0, chain[i]->textPosition().has_value());
        // The script prints three decimals, so the engine's value is rounded the same way before
        // comparing.
        QCOMPARE(f[1].toDouble(), std::round(g.textMiddle.x * 1000) / 1000);
        QCOMPARE(f[2].toDouble(), std::round(g.textMiddle.y * 1000) / 1000);
        // One text, at the middle the entity names.
        QCOMPARE(f[3].toInt(), 1);
        QVERIFY(std::abs(f[4].toDouble() - g.textMiddle.x) < 1e-3);
        QVERIFY(std::abs(f[5].toDouble() - g.textMiddle.y) < 1e-3);
        // Two extension lines and the dimension line in the block. A text
        // longer than its line (which other readers move beside it) stands
        // apart with its leader, the dimension left blank; one that fits
        // stays the block's.
        QCOMPARE(f[6].toInt(), 3);
        // The 30 mm span. Fitting is not the same as having no position: the first text is too
        // long for its line and stands apart, though it was not moved.
        const bool fits = i == 3;
        QCOMPARE(f[7].toInt(), fits ? 1 : 0);
        QCOMPARE(f[8].toInt(), g.hasTextLeader ? 1 : 0);
        // The script's last field is 1 when the dimension's own text is a single blank, which
        // tells other readers to draw none; without it the number set apart would appear a second
        // time.
        QCOMPARE(f[9].toInt(), fits ? 0 : 1);
    }
}

KOLMIRA_TEST_MAIN_WITH_READERS(QCoreApplication, TestCadDxf, TestCadDxfReaders)
#include "tst_caddxf.moc"
