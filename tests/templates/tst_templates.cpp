// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing templates in the run folder's "zelbo": every name the drawing
// jobs look up is there, and the frames work the way the jobs use them
// (inserted, exploded, filled, reduced to the sheet) without covering the
// column or the tray; in a class of their own, the files as an independent
// reader (ezdxf) takes them.

#include "support/ezdxf.h"
#include "support/readercases.h"

#include "tray/check/trayscale.h"

#include "cad/cad.h"
#include "cad/dxf.h"
#include "cad/render.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace kolmira::cad;

namespace {

// Loads the drawing templates from the run folder and checks what they hold and how they behave
// under the jobs' steps: insert a frame block, explode it, fill its placeholder texts and bring
// the drawing to sheet size. Helpers repeat those steps on the model space, and frameEntitiesIn
// then looks for frame parts standing where the drawing goes. Each test loads its own document,
// because many of them change it. The folder comes from the environment variable when it is set,
// else from the path built in.
QString templateDir()
{
    const QString runDir = qEnvironmentVariable("KOLMIRA_RUN_DIR", QStringLiteral(KOLMIRA_RUN_DIR));
    return QDir(runDir).filePath(QStringLiteral("zelbo"));
}

const QString conditionFile = QStringLiteral("c - COPY.dxf");
const QString trayFile = QStringLiteral("c-tb.dxf");
const QString figureFile = QStringLiteral("fig.dxf");

std::unique_ptr<Document> openTemplate(const QString &fileName)
{
    return dxf::load(QDir(templateDir()).filePath(fileName));
}

// The placeholders of the condition frames with a value of the kind the job
// writes for each (nozzles N1 to N5 of DN 50, 80, 100, 200, 150).
struct Field
{
    QString placeholder;
    QString value;
};

// Only the scale varies; the other values are fixed samples. replaceText matches by containing, so
// no placeholder may be part of another. The leading 第 sees to that: 第五个 is not found in 第三十五个,
// although 五个 is.
QList<Field> conditionFields(int scale)
{
    return {
        {QStringLiteral("第三十五个"), QStringLiteral("M1-6")},
        {QStringLiteral("第二十五个"), QStringLiteral("Class150 DN50")},
        {QStringLiteral("第二十六个"), QStringLiteral("Class150 DN80")},
        {QStringLiteral("第二十七个"), QStringLiteral("Class150 DN100")},
        {QStringLiteral("第二十八个"), QStringLiteral("Class150 DN200")},
        {QStringLiteral("第二十九个"), QStringLiteral("Class150 DN150")},
        {QStringLiteral("第十九个"), QStringLiteral("∅57×3.5")},
        {QStringLiteral("第二十个"), QStringLiteral("∅89×4")},
        {QStringLiteral("第二十一个"), QStringLiteral("∅108×4")},
        {QStringLiteral("第二十二个"), QStringLiteral("∅219×6")},
        {QStringLiteral("第二十三个"), QStringLiteral("∅159×4.5")},
        {QStringLiteral("第三十个"), QStringLiteral("法兰PL50-150FF")},
        {QStringLiteral("第三十一个"), QStringLiteral("法兰PL80-150FF")},
        {QStringLiteral("第三十二个"), QStringLiteral("法兰PL100-150FF")},
        {QStringLiteral("第三十三个"), QStringLiteral("法兰PL200-150FF")},
        {QStringLiteral("第三十四个"), QStringLiteral("法兰PL150-150FF")},
        {QStringLiteral("第二十四个"), QStringLiteral("椭圆封头DN1600")},
        {QStringLiteral("第四个"), QStringLiteral("1:%1").arg(scale)},
        {QStringLiteral("第五个"), QStringLiteral("6")},
        {QStringLiteral("第三十六个"), QStringLiteral("M48×5")},
        {QStringLiteral("第三十七个"), QStringLiteral("8")},
        {QStringLiteral("第三十八个"), QStringLiteral("W=500 S=800")},
        {QStringLiteral("第三十九个"), QStringLiteral("1")},
    };
}

// The scale passed here does not matter, as only the names are kept.
QStringList conditionPlaceholders()
{
    QStringList names;
    for (const Field &f : conditionFields(1))
        names << f.placeholder;
    return names;
}

bool isText(const Entity *e)
{
    return e->entityName() == QStringLiteral("AcDbText")
           || e->entityName() == QStringLiteral("AcDbMText");
}

// The entity's type is settled before the cast, and the name is compared with its capitals.
bool isReferenceTo(const Entity *e, const QString &name)
{
    if (e->entityName() != QStringLiteral("AcDbBlockReference"))
        return false;
    return e->as<BlockReference>()->name() == name;
}

// Texts that are direct members of a block (nested blocks not entered).
QStringList blockTexts(const Block &block)
{
    QStringList texts;
    for (Entity *e : block.entities())
        if (isText(e))
            texts << e->textString();
    return texts;
}

QStringList modelTexts(Document &doc)
{
    return blockTexts(doc.modelSpace());
}

// What the jobs do with a frame: explode every reference of that name, then
// delete them in a second walk.
void explodeAndDelete(Block &ms, const QString &name)
{
    // Sees only references that are direct members of `ms`. A reference nested in the frame comes
    // to light through the explode and needs a call of its own, as the mark "kmr" does.
    for (Entity *e : ms.entities())
        if (isReferenceTo(e, name))
            e->as<BlockReference>()->explode();
    for (Entity *e : ms.entities())
        if (isReferenceTo(e, name))
            e->erase();
}

// Replaces the whole text, even when `find` is only a part of it, and in every text that holds it.
// A value written earlier would be overwritten as well if it contained a later placeholder.
void replaceText(Block &ms, const QString &find, const QString &replacement)
{
    for (Entity *e : ms.entities())
        if (isText(e) && e->textString().contains(find))
            e->setTextString(replacement);
}

// The scale choice of the condition diagram: the first factor at which the
// column takes 50 % to 80 % of the sheet's reference length.
int conditionScale(const QString &sheet, double totalHeight)
{
    // Any sheet other than A1 and A2 takes the A3 length.
    const double length = sheet == QStringLiteral("A1")   ? 821.0
                          : sheet == QStringLiteral("A2") ? 580.0
                                                          : 410.0;
    int result = 100;
    // On A1 a column of 20000 gives 20000 / 30 / 821 = 0.81, still too long, then 0.70 at 35, so
    // the scale is 1:35. Neighbouring factors differ by a quarter at most while the band spans 1.6
    // times, so no height can slip between two of them. When no factor fits, 100 remains.
    for (int f : {20, 25, 30, 35, 40, 45, 50, 60, 70, 80, 90, 100}) {
        result = f;
        const double ratio = totalHeight / f / length;
        if (ratio >= 0.5 && ratio <= 0.8)
            break;
    }
    return result;
}

struct Sheet
{
    double width;
    double height;
    double margin; // the binding margin is 25
};

// Halves A0 as often as the name's last digit says, rounding down: A3 goes 1189 x 841, 841 x 594,
// 594 x 420, 420 x 297. Each halved long side becomes the new short side.
Sheet sheetOf(const QString &name, bool portrait)
{
    const int a = name.right(1).toInt();
    double longSide = 1189.0, shortSide = 841.0;
    for (int i = 0; i < a; ++i) {
        const double half = std::floor(longSide / 2.0);
        longSide = shortSide;
        shortSide = half;
    }
    const double margin = a <= 2 ? 10.0 : 5.0;
    return portrait ? Sheet{shortSide, longSide, margin} : Sheet{longSide, shortSide, margin};
}

// Boxes that only share an edge do not overlap, and an empty box overlaps nothing. A straight
// rule, whose box has no height, still counts when it runs through the other box.
bool overlaps(const Extents &a, const Extents &b)
{
    return !a.isEmpty() && !b.isEmpty() && a.min().x < b.max().x && b.min().x < a.max().x
           && a.min().y < b.max().y && b.min().y < a.max().y;
}

// Shared edges count as inside.
bool contains(const Extents &outer, const Extents &inner)
{
    return inner.min().x >= outer.min().x && inner.max().x <= outer.max().x
           && inner.min().y >= outer.min().y && inner.max().y <= outer.max().y;
}

// The frame's entities, after the jobs' explode, that stand in one of the
// areas; the border, the sheet's edge and the centring marks do not count.
QStringList frameEntitiesIn(Document &doc, const QList<Extents> &areas, const Extents &sheet)
{
    QStringList found;
    for (Entity *e : doc.modelSpace().entities()) {
        if (const Line *l = e->as<Line>()) {
            if (l->length() > 200.0)
                continue; // border and sheet edge
            // A centring mark is known by an end on the sheet's edge. The small tolerance takes up
            // the rounding left by exploding and scaling.
            const auto onEdge = [&](Point3 p) {
                return std::abs(p.x - sheet.min().x) < 1e-6 || std::abs(p.x - sheet.max().x) < 1e-6
                       || std::abs(p.y - sheet.min().y) < 1e-6
                       || std::abs(p.y - sheet.max().y) < 1e-6;
            };
            if (onEdge(l->startPoint()) || onEdge(l->endPoint()))
                continue; // centring mark
        }
        // Works on bounding boxes, so an entity counts as in the way once its box reaches into an
        // area.
        for (const Extents &area : areas)
            if (overlaps(e->extents(), area)) {
                const Extents x = e->extents();
                found << QStringLiteral("%1 \"%2\" at (%3, %4)-(%5, %6)")
                             .arg(e->entityName(), isText(e) ? e->textString() : QString())
                             .arg(x.min().x, 0, 'f', 1)
                             .arg(x.min().y, 0, 'f', 1)
                             .arg(x.max().x, 0, 'f', 1)
                             .arg(x.max().y, 0, 'f', 1);
                // One report per entity is enough, even if it reaches into several areas.
                break;
            }
    }
    return found;
}

} // namespace

// Qt Test runs the private slots; one ending in _data only supplies the rows for the slot of the
// same name. The class has no members, so the tests depend neither on each other nor on their
// order.
class TestTemplates : public QObject
{
    Q_OBJECT

private slots:
    void filesReadBack_data();
    void filesReadBack();

    void conditionLayers();
    void traySymbols_data();
    void traySymbols();
    void conditionFrames_data();
    void conditionFrames();
    void conditionFrameAsTheJobUsesIt_data();
    void conditionFrameAsTheJobUsesIt();
    void longestFieldsFitTheirCells_data();
    void longestFieldsFitTheirCells();
    void dimensionStyles_data();
    void dimensionStyles();

    void trayLayers();
    void trayFrames_data();
    void trayFrames();
    void trayFrameAsTheJobUsesIt_data();
    void trayFrameAsTheJobUsesIt();

    void figureAxesAndDiagonal();
    void figurePlots();
};

void TestTemplates::filesReadBack_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("condition") << conditionFile;
    QTest::newRow("tray") << trayFile;
    QTest::newRow("figure") << figureFile;
}

void TestTemplates::filesReadBack()
{
    QFETCH(QString, file);
    std::unique_ptr<Document> doc;
    try {
        // A failed load arrives as a CadError; catching it here reports the message as a test
        // failure instead of letting the exception leave the slot.
        doc = openTemplate(file);
    } catch (const CadError &e) {
        QFAIL(qPrintable(e.message()));
    }
    // A file can load and still leave warnings behind; for a template any warning is a failure.
    QVERIFY2(doc->readWarnings().isEmpty(), qPrintable(doc->readWarnings().join(u'\n')));
    // The call-out and dimension styles are checked against this text style in later tests.
    QVERIFY(doc->textStyles().contains(Document::cjkTextStyleName()));
}

void TestTemplates::conditionLayers()
{
    auto doc = openTemplate(conditionFile);
    const QStringList layers = {QStringLiteral("设备轮廓线"), QStringLiteral("中心线"),
                                QStringLiteral("标注"), QStringLiteral("文本"),
                                QStringLiteral("虚线")};
    // Shows that the names exist before layer() below takes them by reference.
    for (const QString &name : layers)
        QVERIFY2(doc->layers().find(name), qPrintable(name));
    const Layer &centre = doc->layer(QStringLiteral("中心线"));
    QCOMPARE(centre.linetype()->name(), QStringLiteral("CENTER"));
    QVERIFY(!centre.linetype()->isContinuous());
    const Layer &dashed = doc->layer(QStringLiteral("虚线"));
    QCOMPARE(dashed.linetype()->name(), QStringLiteral("DASHED"));
    QVERIFY(!dashed.linetype()->isContinuous());
    QVERIFY(doc->layer(QStringLiteral("设备轮廓线")).linetype()->isContinuous());

    // Call-outs and tray symbols take the current layer and multileader style.
    QVERIFY2(layers.contains(doc->activeLayer().name()), qPrintable(doc->activeLayer().name()));
    const MLeaderStyle &callouts = doc->activeMLeaderStyle();
    // Compares addresses: the active style must be the very object in the table, not another one
    // of the same name.
    QVERIFY(doc->mleaderStyles().find(callouts.name()) == &callouts);
    QCOMPARE(callouts.textStyle()->name(), Document::cjkTextStyleName());
    // Sized for full-size drawing (texts of 130) before the reduction.
    QVERIFY(callouts.arrowSize() > 20.0 && callouts.arrowSize() < 300.0);
}

void TestTemplates::traySymbols_data()
{
    QTest::addColumn<QString>("block");
    // 1 means the symbol starts at the left wall and runs to the right, -1 the mirrored case.
    QTest::addColumn<double>("direction");
    QTest::newRow("even") << QStringLiteral("偶数板") << 1.0;
    QTest::newRow("odd") << QStringLiteral("奇数板") << -1.0;
}

// Inserted as the job does: at the start wall, x scale int(D/10), y scale
// int(HT/10); the symbol spans the column from its wall, stops short of the
// far wall (the downcomer) and above the next tray.
void TestTemplates::traySymbols()
{
    QFETCH(QString, block);
    QFETCH(double, direction);
    auto doc = openTemplate(conditionFile);
    const Block &def = doc->block(block);
    const Extents own = def.extents();
    QVERIFY(!own.isEmpty());
    // The symbol is drawn about ten units wide and high, which is why the insertion divides the
    // diameter and the tray spacing by 10.
    QVERIFY2(own.width() >= 7.0 && own.width() <= 10.5, qPrintable(QString::number(own.width())));
    QVERIFY2(own.height() >= 7.0 && own.height() <= 10.5, qPrintable(QString::number(own.height())));

    const double D = 1600.0, HT = 450.0, R = D / 2.0, Y = -1000.0;
    // For D 1600 and HT 450 the scales are 160 and 45. A symbol 9 wide that starts at the left
    // wall then runs from -800 to 640.
    BlockReference *ref = doc->modelSpace().insertBlock({-direction * R, Y, 0.0}, block,
                                                        std::trunc(D / 10.0), std::trunc(HT / 10.0),
                                                        1.0, 0.0);
    const Extents e = ref->extents();
    // The wall side and the far side swap with the direction, so the checks below serve both
    // symbols.
    const double wall = direction > 0 ? e.min().x : e.max().x;
    const double far = direction > 0 ? e.max().x : e.min().x;
    QCOMPARE(wall, -direction * R);
    // The far end must lie between 320 and 720 from the axis: clear of the opposite wall by more
    // than 80, and near enough to it to leave less than 480 open.
    QVERIFY2(std::abs(far) < R - 0.05 * D, qPrintable(QString::number(far)));
    QVERIFY2(std::abs(far) > R - 0.3 * D, qPrintable(QString::number(far)));
    // With the tray at -1000, the lowest point must fall between -1450, where the next tray
    // stands, and -1225.
    QVERIFY2(e.min().y > Y - HT && e.min().y < Y - 0.5 * HT, qPrintable(QString::number(e.min().y)));
    // The symbol has to reach its own tray line at least and may rise less than 135 above it.
    QVERIFY2(e.max().y >= Y && e.max().y < Y + 0.3 * HT, qPrintable(QString::number(e.max().y)));
}

void TestTemplates::conditionFrames_data()
{
    QTest::addColumn<QString>("block");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::newRow("c1 A1") << QStringLiteral("c1") << 594.0 << 841.0;
    QTest::newRow("c2 A2") << QStringLiteral("c2") << 420.0 << 594.0;
    QTest::newRow("c3 A3") << QStringLiteral("c3") << 297.0 << 420.0;
}

void TestTemplates::conditionFrames()
{
    QFETCH(QString, block);
    QFETCH(double, width);
    QFETCH(double, height);
    auto doc = openTemplate(conditionFile);
    const Block &frame = doc->block(block);
    // The block is measured as defined, not inserted, so its size is the paper's own in
    // millimetres.
    const Extents e = frame.extents();
    QVERIFY(std::abs(e.width() - width) < 0.5);
    QVERIFY(std::abs(e.height() - height) < 0.5);

    // Every placeholder is the whole text of exactly one text of the frame;
    // no other text holds one (the job would overwrite it).
    const QStringList texts = blockTexts(frame);
    const QStringList placeholders = conditionPlaceholders();
    // Pins the list's length, so that a field lost from conditionFields shows here and does not
    // just go unchecked.
    QCOMPARE(placeholders.size(), 23);
    for (const QString &p : placeholders)
        QVERIFY2(texts.count(p) == 1,
                 qPrintable(QStringLiteral("%1 appears %2 times").arg(p).arg(texts.count(p))));
    for (const QString &t : texts)
        if (!placeholders.contains(t))
            for (const QString &p : placeholders)
                QVERIFY2(!t.contains(p), qPrintable(t));

    // The frame must hold exactly one "kmr" reference, which the job explodes in a step of its
    // own.
    int marks = 0;
    for (Entity *en : frame.entities())
        marks += isReferenceTo(en, QStringLiteral("kmr")) ? 1 : 0;
    QCOMPARE(marks, 1);
    QVERIFY(doc->block(QStringLiteral("kmr")).count() > 0);
    // The mark is exploded after the fields are filled, so a placeholder inside it would stay on
    // the sheet.
    for (const QString &t : blockTexts(doc->block(QStringLiteral("kmr"))))
        for (const QString &p : placeholders)
            QVERIFY(!t.contains(p));
}

void TestTemplates::conditionFrameAsTheJobUsesIt_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<double>("totalHeight");
    QTest::addColumn<double>("diameter");
    // The tag names the scale the test must arrive at: 12000 / 20 / 821 = 0.73 lies in the band,
    // hence 1:20. A changed height may need a changed tag.
    QTest::newRow("A1 1:20") << QStringLiteral("A1") << 12000.0 << 2000.0;
    QTest::newRow("A1 1:35") << QStringLiteral("A1") << 20000.0 << 1600.0;
    QTest::newRow("A1 1:50") << QStringLiteral("A1") << 30000.0 << 2400.0;
    QTest::newRow("A1 1:100") << QStringLiteral("A1") << 60000.0 << 4000.0;
    QTest::newRow("A2 1:20") << QStringLiteral("A2") << 8000.0 << 1600.0;
    QTest::newRow("A2 1:25") << QStringLiteral("A2") << 10000.0 << 1400.0;
    QTest::newRow("A2 1:70") << QStringLiteral("A2") << 30000.0 << 2000.0;
    QTest::newRow("A2 1:100") << QStringLiteral("A2") << 45000.0 << 3000.0;
    QTest::newRow("A3 1:30") << QStringLiteral("A3") << 9000.0 << 800.0;
    QTest::newRow("A3 1:35") << QStringLiteral("A3") << 10000.0 << 1600.0;
    QTest::newRow("A3 1:50") << QStringLiteral("A3") << 15000.0 << 1200.0;
    QTest::newRow("A3 1:100") << QStringLiteral("A3") << 30000.0 << 1600.0;
}

// The title-block step and the final reduction of the condition job, on the
// template: the frame ends at paper size around the column, every field
// filled, no reference left, and nothing of the frame where the column, its
// dimensions and its call-outs go.
void TestTemplates::conditionFrameAsTheJobUsesIt()
{
    QFETCH(QString, sheet);
    QFETCH(double, totalHeight);
    QFETCH(double, diameter);
    auto doc = openTemplate(conditionFile);
    Block &ms = doc->modelSpace();

    const int scale = conditionScale(sheet, totalHeight);
    // Ties the row's name to the computed scale, so each row is sure to exercise the factor it
    // claims.
    QCOMPARE(QStringLiteral("%1 1:%2").arg(sheet).arg(scale),
             QString::fromLatin1(QTest::currentDataTag()));
    const double R = diameter / 2.0;
    const double H1 = diameter / 4.0 + 25.0; // 2:1 head with its straight flange
    const double Ha = 3000.0;
    // What is left of the total height after the top head and the 3000 below the shell. With the
    // top tangent line at y = 0, the column runs from -H - Ha up to H1.
    const double H = totalHeight - H1 - Ha; // the shell
    const QString block = QStringLiteral("c") + sheet.right(1);
    // Where the frame goes, in full-size millimetres. For A2 and A3 the terms come down to 290 or
    // 190 sheet millimetres below the column's mid-height: on A2 at 1:20 with a height of 8000
    // that is 1800 under the foot and 2080 left of the axis. For A1 it is the mid-height plus 225,
    // at a fixed x.
    Point3 at;
    if (sheet == QStringLiteral("A1"))
        at = {675.0, (-H - Ha + H1 + 150.0 + 300.0) / 2.0, 0.0};
    else if (sheet == QStringLiteral("A2"))
        at = {-104.0 * scale, (-H - Ha) - (290.0 * scale - totalHeight / 2.0), 0.0};
    else
        at = {-73.0 * scale, (-H - Ha) - (190.0 * scale - totalHeight / 2.0), 0.0};

    // The frame is enlarged by the scale because the drawing is still full size here; the
    // reduction below brings it back to paper size.
    ms.insertBlock(at, block, scale, scale, 1.0, 0.0);
    explodeAndDelete(ms, block);
    const QList<Field> fields = conditionFields(scale);
    for (const Field &f : fields)
        replaceText(ms, f.placeholder, f.value);
    // Has to follow the frame's own explode: until then the mark is nested in the frame and not a
    // member of the model space.
    explodeAndDelete(ms, QStringLiteral("kmr"));
    // Scaling about the origin keeps the column axis at x = 0 and the top tangent line at y = 0,
    // on which the areas below rely.
    for (Entity *e : ms.entities())
        e->scaleEntity({0.0, 0.0, 0.0}, 1.0 / scale);

    // Looks for references of any name, so a further block nested in the frame would show up here.
    for (Entity *e : ms.entities())
        QVERIFY(e->entityName() != QStringLiteral("AcDbBlockReference"));
    const QStringList texts = modelTexts(*doc);
    for (const Field &f : fields)
        QVERIFY2(texts.contains(f.value), qPrintable(f.value));
    // Searches inside the texts, so a placeholder left within a longer text is found too.
    for (const QString &t : texts)
        for (const Field &f : fields)
            QVERIFY2(!t.contains(f.placeholder), qPrintable(t));

    const Sheet paper = sheetOf(sheet, true);
    // The test draws no column, so the extents are those of the frame alone and can be compared
    // with the paper.
    const Extents frame = doc->extents();
    QVERIFY(std::abs(frame.width() - paper.width) < 0.5);
    QVERIFY(std::abs(frame.height() - paper.height) < 0.5);
    // The left margin is 25 on every sheet; the other three follow the sheet's size.
    const Extents border(frame.min() + Point3{25.0, paper.margin, 0.0},
                         frame.max() - Point3{paper.margin, paper.margin, 0.0});

    // Where the job draws, in sheet millimetres about the column axis: the
    // column from the skirt foot (with base ring and bolts) to the top
    // call-out 4·H1 + 150 above the top tangent line; the call-outs 1500 mm
    // right of the shell and 650 mm left of it, with their numbers.
    const double s = 1.0 / scale;
    // On A1 at 1:20 with a diameter of 2000, R is 1000 and H1 is 525, so the box runs from x =
    // -90.5 to 133 and up to y = 116.5. The 8, 3 and 4 are added after the scaling, because the
    // room they give is sheet millimetres whatever the scale.
    const Extents column(Point3{-(R + 650.0) * s - 8.0, (-H - Ha - 250.0) * s - 3.0, 0.0},
                         Point3{(R + 1500.0) * s + 8.0, (4.0 * H1 + 150.0) * s + 4.0, 0.0});
    // Checked before the search for obstacles, because that search leaves out the long border
    // lines and would not notice a column that runs over them.
    QVERIFY2(contains(border, column),
             qPrintable(QStringLiteral("column (%1, %2)-(%3, %4) outside the border")
                            .arg(column.min().x)
                            .arg(column.min().y)
                            .arg(column.max().x)
                            .arg(column.max().y)));
    const QStringList inTheWay = frameEntitiesIn(*doc, {column}, frame);
    QVERIFY2(inTheWay.isEmpty(), qPrintable(inTheWay.join(u'\n')));
}

void TestTemplates::longestFieldsFitTheirCells_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("block");
    QTest::newRow("c1") << conditionFile << QStringLiteral("c1");
    QTest::newRow("c2") << conditionFile << QStringLiteral("c2");
    QTest::newRow("c3") << conditionFile << QStringLiteral("c3");
    QTest::newRow("TBC1") << trayFile << QStringLiteral("TBC1");
    QTest::newRow("TBC4") << trayFile << QStringLiteral("TBC4");
}

// Filled with the longest texts the jobs write (DN 1000 nozzles, a 4000 mm
// head, 1:100, 23 manholes), no text of a frame runs over a rule.
void TestTemplates::longestFieldsFitTheirCells()
{
    QFETCH(QString, file);
    QFETCH(QString, block);
    auto doc = openTemplate(file);
    Block &ms = doc->modelSpace();
    // Inserted at scale 1, so the distances below are sheet millimetres.
    ms.insertBlock({0.0, 0.0, 0.0}, block, 1.0, 1.0, 1.0, 0.0);
    explodeAndDelete(ms, block);
    // One list serves both files: a placeholder the frame does not have is simply not found. The
    // first four entries are matched by position with `sameAs` below, so their order matters.
    const QList<Field> longest = {
        {QStringLiteral("第三十五个"), QStringLiteral("M1-23")},
        {QStringLiteral("第二十五个"), QStringLiteral("Class150 DN1000")},
        {QStringLiteral("第十九个"), QStringLiteral("∅1016.0×12.5")},
        {QStringLiteral("第三十个"), QStringLiteral("法兰PL1000-150FF")},
        {QStringLiteral("第二十四个"), QStringLiteral("椭圆封头DN4000")},
        {QStringLiteral("第四个"), QStringLiteral("1:100")},
        {QStringLiteral("第五个"), QStringLiteral("23")},
        {QStringLiteral("第三十六个"), QStringLiteral("M90×6")},
        {QStringLiteral("第三十七个"), QStringLiteral("28")},
        {QStringLiteral("第三十八个"), QStringLiteral("W=1000 S=1500")},
        {QStringLiteral("第三十九个"), QStringLiteral("—")},
        {QStringLiteral("factor"), QStringLiteral("1:70")},
        {QStringLiteral("XX"), QStringLiteral("26")},
    };
    // Every nozzle's fields take the longest value of their kind.
    const QStringList sameAs[] = {
        {},
        {QStringLiteral("第二十六个"), QStringLiteral("第二十七个"), QStringLiteral("第二十八个"),
         QStringLiteral("第二十九个")},
        {QStringLiteral("第二十个"), QStringLiteral("第二十一个"), QStringLiteral("第二十二个"),
         QStringLiteral("第二十三个")},
        {QStringLiteral("第三十一个"), QStringLiteral("第三十二个"), QStringLiteral("第三十三个"),
         QStringLiteral("第三十四个")},
    };
    for (int i = 0; i < longest.size(); ++i) {
        replaceText(ms, longest[i].placeholder, longest[i].value);
        // Entry 0, the manhole range, has no siblings and an empty list; entries 1 to 3 pass their
        // value on to the other four nozzles. Later entries have no list at all, which the bound
        // guards.
        if (i < int(std::size(sameAs)))
            for (const QString &p : sameAs[i])
                replaceText(ms, p, longest[i].value);
    }

    // Collected after the filling; from here on the drawing is only read, so the pointers stay
    // good.
    QList<const Line *> rules;
    for (Entity *e : ms.entities())
        if (const Line *l = e->as<Line>())
            rules << l;
    for (Entity *e : ms.entities()) {
        if (!isText(e))
            continue;
        const Extents box = e->extents();
        // Drawn in by 0.2 on each side, so that a text may touch a rule. For a box from y = 10 to
        // 14, a rule at 12 is a hit and one at 10.1 is not.
        const Extents inner(box.min() + Point3{0.2, 0.2, 0.0}, box.max() - Point3{0.2, 0.2, 0.0});
        for (const Line *l : rules) {
            const Point3 a = l->startPoint(), b = l->endPoint();
            // Expects the rules to run along the axes: a line that is not horizontal is tested as
            // a vertical one at its start's x.
            const bool horizontal = std::abs(a.y - b.y) < 1e-9;
            const bool crosses = horizontal ? a.y > inner.min().y && a.y < inner.max().y
                                                  && std::max(a.x, b.x) > inner.min().x
                                                  && std::min(a.x, b.x) < inner.max().x
                                            : a.x > inner.min().x && a.x < inner.max().x
                                                  && std::max(a.y, b.y) > inner.min().y
                                                  && std::min(a.y, b.y) < inner.max().y;
            QVERIFY2(!crosses,
                     qPrintable(QStringLiteral("\"%1\" runs over a rule").arg(e->textString())));
        }
    }
}

void TestTemplates::dimensionStyles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("style");
    QTest::addColumn<int>("factor");
    // The same factors as in conditionScale; one added there needs its style in the template and
    // its row here.
    for (int f : {20, 25, 30, 35, 40, 45, 50, 60, 70, 80, 90, 100})
        QTest::addRow("jl1-%d", f) << conditionFile << QStringLiteral("jl1-%1").arg(f) << f;
    // Taken from the program's own list, so a new tray factor without a style in the template
    // fails here.
    for (int f : kolmira::tray::trayScaleFactors())
        QTest::addRow("tb1-%d", f) << trayFile << kolmira::tray::dimensionStyleName(f) << f;
}

// A dimension drawn at full size in the style of its scale still reads
// full-size millimetres after the drawing is reduced, with text and arrows
// of sheet size.
void TestTemplates::dimensionStyles()
{
    QFETCH(QString, file);
    QFETCH(QString, style);
    QFETCH(int, factor);
    auto doc = openTemplate(file);
    DimStyle &dim = doc->dimStyles().item(style);
    QCOMPARE(dim.name(), style);
    // The linear factor undoes the reduction: at 1:20 a spacing of 450 becomes 22.5 on the sheet,
    // and 22.5 x 20 reads 450 again.
    QCOMPARE(dim.linearFactor(), double(factor));
    QVERIFY(dim.textHeight() >= 2.5 && dim.textHeight() <= 5.0);
    QVERIFY(dim.arrowSize() >= 1.5 && dim.arrowSize() <= 4.0);
    QCOMPARE(dim.textStyle()->name(), Document::cjkTextStyleName());

    // Made active before the dimensions are added, so that they are drawn in the style under test.
    doc->setActiveDimStyle(dim);
    Block &ms = doc->modelSpace();
    Dimension *spacing = ms.addDimAligned({800.0, -1000.0, 0.0}, {800.0, -1450.0, 0.0},
                                          {1800.0, -1225.0, 0.0});
    // Twice 591.6 is 1183.2, a length with a decimal, beside the whole number of the first
    // dimension.
    Dimension *chord = ms.addDimAligned({-400.0, 591.6, 0.0}, {-400.0, -591.6, 0.0},
                                        {-610.0, 0.0, 0.0});
    for (Entity *e : ms.entities())
        e->scaleEntity({0.0, 0.0, 0.0}, 1.0 / factor);
    // A whole number must show no decimals, while 1183.2 must keep its one.
    QCOMPARE(spacing->measurementText(), QStringLiteral("450"));
    QCOMPARE(chord->measurementText(), QStringLiteral("1183.2"));
    // The reduction may move the dimension's points but not shrink its text, which the style
    // already gives in sheet size.
    QCOMPARE(spacing->geometry().textHeight, dim.textHeight());
}

void TestTemplates::trayLayers()
{
    auto doc = openTemplate(trayFile);
    for (const QString &name : {QStringLiteral("点划线"), QStringLiteral("中心线")}) {
        QVERIFY2(doc->layers().find(name), qPrintable(name));
        // The axes have to show as broken lines, so a continuous linetype would defeat these
        // layers.
        QVERIFY(!doc->layer(name).linetype()->isContinuous());
    }
    QVERIFY(doc->layers().find(QStringLiteral("标注")));
}

void TestTemplates::trayFrames_data()
{
    QTest::addColumn<QString>("block");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    // Tray sheets lie on their long side, unlike the condition sheets; the digit in the block's
    // name is the sheet's.
    QTest::newRow("TBC1 A1") << QStringLiteral("TBC1") << 841.0 << 594.0;
    QTest::newRow("TBC2 A2") << QStringLiteral("TBC2") << 594.0 << 420.0;
    QTest::newRow("TBC3 A3") << QStringLiteral("TBC3") << 420.0 << 297.0;
    QTest::newRow("TBC4 A4") << QStringLiteral("TBC4") << 297.0 << 210.0;
}

void TestTemplates::trayFrames()
{
    QFETCH(QString, block);
    QFETCH(double, width);
    QFETCH(double, height);
    auto doc = openTemplate(trayFile);
    // The job compares the name exactly, capitals included.
    const Block &frame = doc->block(block);
    QCOMPARE(frame.name(), block);
    const Extents e = frame.extents();
    QVERIFY(std::abs(e.width() - width) < 0.5);
    QVERIFY(std::abs(e.height() - height) < 0.5);

    const QStringList texts = blockTexts(frame);
    QCOMPARE(texts.count(QStringLiteral("factor")), 1);
    QCOMPARE(texts.count(QStringLiteral("XX")), 1);
    // The job fills by containing, so another text that held one of the two words would be
    // overwritten whole.
    for (const QString &t : texts)
        if (t != QStringLiteral("factor") && t != QStringLiteral("XX"))
            QVERIFY2(!t.contains(QStringLiteral("factor")) && !t.contains(QStringLiteral("XX")),
                     qPrintable(t));
}

void TestTemplates::trayFrameAsTheJobUsesIt_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<double>("diameter");
    // The largest tray at the smallest scale factor the form can reach, and
    // a few usual ones.
    QTest::newRow("A1 D788 1:2") << QStringLiteral("A1") << 788.0;
    QTest::newRow("A2 D556 1:2") << QStringLiteral("A2") << 556.0;
    QTest::newRow("A3 D393 1:2") << QStringLiteral("A3") << 393.0;
    QTest::newRow("A4 D537 1:4") << QStringLiteral("A4") << 537.0;
    QTest::newRow("A4 D672 1:5") << QStringLiteral("A4") << 672.0;
    QTest::newRow("A1 D1000") << QStringLiteral("A1") << 1000.0;
    QTest::newRow("A1 D4000") << QStringLiteral("A1") << 4000.0;
    QTest::newRow("A2 D2000") << QStringLiteral("A2") << 2000.0;
    QTest::newRow("A3 D300") << QStringLiteral("A3") << 300.0;
    QTest::newRow("A3 D1600") << QStringLiteral("A3") << 1600.0;
    QTest::newRow("A4 D1000") << QStringLiteral("A4") << 1000.0;
    QTest::newRow("A4 D4000") << QStringLiteral("A4") << 4000.0;
}

// The tray job draws the outline at full size (circle, six dimensions in a
// style of the sheet's text height), reduces it to the sheet, then inserts the frame
// at scale 1, 100/SCfactor left of the tray centre: the outline stays inside
// the border and clear of everything the frame holds.
void TestTemplates::trayFrameAsTheJobUsesIt()
{
    QFETCH(QString, sheet);
    QFETCH(double, diameter);
    auto doc = openTemplate(trayFile);
    Block &ms = doc->modelSpace();
    // No fitting factor becomes 0 and stops the test at the next line, before anything is divided
    // by it.
    const int scale = kolmira::tray::tb_choose_scfactor(sheet, 1.25 * diameter).value_or(0);
    QVERIFY(scale > 0);
    doc->setActiveDimStyle(doc->dimStyles().item(kolmira::tray::dimensionStyleName(scale)));
    const double textHeight = kolmira::tray::tb_choose_text_height(sheet);

    // A usual tray: downcomers 15 % of the diameter, calming zones 70, edge zone 50.
    const double R = diameter / 2.0, Wd = 0.15 * diameter, Ws = 70.0, Wc = 50.0;
    // Half the length of the downcomer's edge, from the right triangle in the circle: for D 1000,
    // R is 500 and Wd 150, so it is the root of 500² - 350², about 357.
    const double chord = std::sqrt(R * R - (R - Wd) * (R - Wd));
    // The left end of the hole area: for D 1000 it is 150 - 500 + 70 = -280.
    const double xLeft = Wd - R + Ws;
    ms.addCircle({0.0, 0.0, 0.0}, R);
    // The edge-zone dimension must stay last, because dims.back() is used for its text further
    // down.
    QList<Dimension *> dims = {
        ms.addDimAligned({Wd - R, chord, 0.0}, {Wd - R, -chord, 0.0}, {-1.22 * R, 0.0, 0.0}),
        ms.addDimAligned({0.0, R, 0.0}, {0.0, -R, 0.0}, {-1.5 * R, 0.0, 0.0}),
        ms.addDimAligned({-R, 0.0, 0.0}, {Wd - R, 0.0, 0.0}, {(Wd - 2.0 * R) / 2.0, -0.5 * R, 0.0}),
        ms.addDimAligned({Wd - R, 0.0, 0.0}, {xLeft, 0.0, 0.0},
                         {(Wd - R + xLeft) / 2.0, -0.5 * R, 0.0}),
        ms.addDimAligned({R - Wd, 0.0, 0.0}, {R - Wd - Ws, 0.0, 0.0},
                         {(2.0 * (R - Wd) - Ws) / 2.0, -0.5 * R, 0.0}),
        ms.addDimAligned({0.0, -(R - Wc), 0.0}, {0.0, -R, 0.0}, {-50.0, -(R + 100.0), 0.0}),
    };
    // Set on the active style, the one chosen before the dimensions were added, and ahead of the
    // measuring of any box below.
    doc->activeDimStyle().setTextHeight(textHeight);
    QList<Entity *> outline;
    // Gathered before the frame is inserted, so the list holds the tray's entities and none of the
    // frame's.
    for (Entity *e : ms.entities()) {
        e->scaleEntity({0.0, 0.0, 0.0}, 1.0 / scale);
        outline << e;
    }

    const QString block = QStringLiteral("TBC") + sheet.right(1);
    // Scale 1, as the drawing is already reduced. The shift of 100 is full size and has to be
    // reduced as well: 25 at 1:4.
    ms.insertBlock({-100.0 / scale, 0.0, 0.0}, block, 1.0, 1.0, 1.0, 0.0);
    explodeAndDelete(ms, block);
    replaceText(ms, QStringLiteral("factor"), QStringLiteral("1:%1").arg(scale));
    replaceText(ms, QStringLiteral("XX"), QStringLiteral("26"));
    const QStringList texts = modelTexts(*doc);
    QVERIFY(texts.contains(QStringLiteral("1:%1").arg(scale)));
    QVERIFY(texts.contains(QStringLiteral("26")));

    // The frame alone: every entity the outline did not bring.
    auto frameDoc = openTemplate(trayFile);
    // Placed exactly as in the full drawing, or the comparison of positions would mean nothing.
    // Its two placeholders stay unfilled here.
    frameDoc->modelSpace().insertBlock({-100.0 / scale, 0.0, 0.0}, block, 1.0, 1.0, 1.0, 0.0);
    explodeAndDelete(frameDoc->modelSpace(), block);
    const Sheet paper = sheetOf(sheet, false);
    const Extents frame = frameDoc->extents();
    QVERIFY(std::abs(frame.width() - paper.width) < 0.5);
    QVERIFY(std::abs(frame.height() - paper.height) < 0.5);
    const Extents border(frame.min() + Point3{25.0, paper.margin, 0.0},
                         frame.max() - Point3{paper.margin, paper.margin, 0.0});

    // The edge-zone dimension's text stands at its text position, under the
    // tray (left of its vertical dimension line, reading bottom up): two
    // heights across, its own length and a millimetre either way along.
    const Point3 edgeText{-50.0 / scale, -(R + 100.0) / scale, 0.0};
    const double along = dims.back()->textWidth() / 2.0 + 1.0;
    QList<Extents> areas = {Extents(edgeText - Point3{2.0 * textHeight, along, 0.0},
                                    edgeText + Point3{1.0, along, 0.0})};
    QVERIFY(contains(border, areas.front()));
    // The boxes were reduced along with the entities, so they can be held against the frame's
    // paper size directly. The circle counts with its whole square, corners included.
    for (Entity *e : outline) {
        areas << e->extents();
        QVERIFY2(contains(border, e->extents()),
                 qPrintable(e->entityName() + QStringLiteral(" outside the border")));
    }
    // Searches the frame's own document, where the tray cannot be reported as being in its own
    // way.
    const QStringList inTheWay = frameEntitiesIn(*frameDoc, areas, frame);
    QVERIFY2(inTheWay.isEmpty(), qPrintable(inTheWay.join(u'\n')));
}

void TestTemplates::figureAxesAndDiagonal()
{
    auto doc = openTemplate(figureFile);
    // Accepts the line drawn in either direction.
    const auto hasLine = [&](Point3 a, Point3 b) {
        for (Entity *e : doc->modelSpace().entities())
            if (const Line *l = e->as<Line>()) {
                const auto same = [](Point3 p, Point3 q) { return distance2(p, q) < 1e-9; };
                if ((same(l->startPoint(), a) && same(l->endPoint(), b))
                    || (same(l->startPoint(), b) && same(l->endPoint(), a)))
                    return true;
            }
        return false;
    };
    QVERIFY(hasLine({0, 0, 0}, {1, 0, 0}));
    QVERIFY(hasLine({0, 0, 0}, {0, 1, 0}));
    QVERIFY(hasLine({0, 0, 0}, {1, 1, 0}));
    // Mole fractions are the drawing units: everything lies about the unit square.
    const Extents e = doc->extents();
    QVERIFY(e.min().x > -0.25 && e.min().y > -0.25);
    QVERIFY(e.max().x < 1.1 && e.max().y < 1.1);
    // Together with the bounds above this pins the size: the drawing must reach 1 on both axes and
    // may pass it by less than 0.1.
    QVERIFY(e.max().x >= 1.0 && e.max().y >= 1.0);
}

// The drawing plots to PDF as it comes from the template, and renders.
void TestTemplates::figurePlots()
{
    auto doc = openTemplate(figureFile);
    const Layout &layout = doc->activeLayout();
    QCOMPARE(layout.configName(), QStringLiteral("DWG To PDF.pc3"));
    QCOMPARE(layout.styleSheet(), QStringLiteral("monochrome.ctb"));
    QVERIFY(layout.plotWithLineweights());

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The name is not plain ASCII, so the plot has to cope with such a path too.
    const QString pdf = dir.filePath(QStringLiteral("图解理论板数.pdf"));
    doc->plot().plotToFile(pdf);
    // A missing file has size 0, so this catches a plot that wrote nothing as well as one that
    // wrote next to nothing.
    QVERIFY(QFileInfo(pdf).size() > 1000);

    const QImage image = renderImage(*doc, QSize(200, 200));
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    // 400 of the 40000 pixels are 1 %: enough to tell a drawing from a blank image without
    // depending on exact line widths.
    QVERIFY2(dark > 400, qPrintable(QString::number(dark)));
}

// Kept apart from TestTemplates because it needs ezdxf; where that is missing only this check is
// skipped and the template tests still count.
class TestTemplatesReaders : public QObject
{
    Q_OBJECT

private slots:
    void ezdxfAudit();
};

// An independent reader must take the files as they are.
void TestTemplatesReaders::ezdxfAudit()
{
    if (!kolmira::test::ezdxfAvailable())
        QSKIP("python3-ezdxf is not installed");
    const QDir dir(templateDir());
    // All three files go through one call, so the text that comes back covers every template.
    const QString problems = kolmira::test::auditProblems(
        {dir.filePath(conditionFile), dir.filePath(trayFile), dir.filePath(figureFile)});
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

// Both classes carry Q_OBJECT and are declared in a .cpp, so the generated moc code has to be
// included after them.
KOLMIRA_TEST_MAIN_WITH_READERS(QApplication, TestTemplates, TestTemplatesReaders)
#include "tst_templates.moc"
