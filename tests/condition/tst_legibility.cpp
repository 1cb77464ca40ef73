// SPDX-License-Identifier: GPL-3.0-or-later
// The condition diagram as a checking engineer reads it, over a table of
// columns: no texts over each other, none across a circle or another text's
// leader, every label at its paper height, everything inside the inner border
// and off the tables, a bottom chain that adds up, no manhole on an outlet;
// and every rule of a legible sheet (sheetrule in support/legibility.h) by
// the engine's measure and, in a class of its own, by ezdxf's. The sheets
// are drawn once a program, and ezdxf reads all of them in one request; the
// rows are split among shards (support/testshard.h).
#include "jobtestsupport.h"

#include "condition/check/sheetscale.h"
#include "condition/job/columnheights.h"
#include "condition/job/session.h"

#include "support/artifacts.h"
#include "support/cjkfonts.h"
#include "support/conditionform.h"
#include "support/conditionsheet.h"
#include "support/dimensionheights.h"
#include "support/ezdxf.h"
#include "support/generatedcolumns.h"
#include "support/legibility.h"
#include "support/readercases.h"
#include "support/testshard.h"
#include "support/traycolumn.h"
#include "support/traynumberrule.h"

#include "cad/render.h"

#include <QDir>
#include <QtTest>

#include <cmath>

using namespace kolmira::condition;
using namespace kolmira::condition::test;
using namespace Qt::StringLiterals;
namespace cad = kolmira::cad;

Q_DECLARE_METATYPE(kolmira::condition::ConditionDiagramParams)

namespace {

// A column of n trays fed at its middle, manholes every seventh tray.
ConditionDiagramParams trays(int n, const QString &sheet)
{
    return kolmira::test::withTrays(typicalColumn(), n, sheet);
}

// 200 trays at 95 mm between tall heads and a tall skirt: drawn at 1:100
// on A3, where its trays stand 0.95 mm apart.
ConditionDiagramParams crowdedColumn();

// A column of diameter D with its standard head, davit and tray sizes.
ConditionDiagramParams diameter(double D, const QString &sheet)
{
    ConditionDiagramParams p = typicalColumn();
    p.D = D;
    p.h1 = D <= 2000 ? 25 : 40;
    p.H1 = p.h1 + D / 4;
    const DavitChoice davit = chooseDavit(int(D));
    if (const auto record = findDavit(davit.W, davit.S))
        p.david_size = *record;
    else
        p.checkBox_IF_noDZ_isChecked = true;
    const double Wd = D * 0.125;
    const double R = D / 2;
    p.tbcc.Wd1 = p.tbcc.Wd2 = Wd;
    p.tbcc.lw1 = p.tbcc.lw2 = 2 * std::sqrt(R * R - (R - Wd) * (R - Wd));
    p.sheet_size = sheet;
    return p;
}

ConditionDiagramParams crowdedColumn()
{
    ConditionDiagramParams p = kolmira::test::withTrays(typicalColumn(), 200, u"A3"_s, 95);
    // A top space that makes the column 31 m tall: too tall for 1:90 on A3.
    p.HD = 1000;
    p.HD = std::round(p.HD + 31000 - columnHeights(p).H_TOTAL);
    return p;
}

bool isFrame(const cad::Entity &e)
{
    return kolmira::test::isConditionFrame(e);
}

// One row of the table: the column, and where the drawing would not be
// legible the refusal that names the sheet that holds it.
struct Row
{
    QString tag;
    ConditionDiagramParams params;
    QString refusal;
    bool numbersRightOfAxis = false; // every number inside the shell right of the axis
    // Rules not yet kept on every sheet (rulesNotYetKept) that this one
    // keeps: where the sheet leaves its labels such places.
    QStringList keeps;
};

QList<Row> rows();

// A row drawn, and ezdxf's reading of it.
struct Drawn
{
    DrawOutcome outcome;
    QString file;
    QString sheet;    // as drawn
    int SCfactor = 0; // as drawn
    kolmira::test::SheetAnswer ezdxf;
};

} // namespace

// The rows of this program's shard, each drawn once: shared by both
// classes.
class LegibilitySheets : public QObject
{
    Q_OBJECT

protected:
    // Every row of the shard drawn; withEzdxf, every drawn sheet read by
    // ezdxf in one request.
    void drawRows(bool withEzdxf);
    // The rows of the shard: the column, and the refusal where the sheet is
    // refused.
    void addRows();
    // The drawn row of the current case.
    const Drawn &current() const;

    std::unique_ptr<ScratchRunFolder> m_folder;
    QMap<QString, Drawn> m_drawn;
};

class TestLegibility : public LegibilitySheets
{
    Q_OBJECT

private slots:
    void initTestCase() { drawRows(false); }
    void sheet_data() { addRows(); }
    void sheet();
    void figuresAndTips_data() { addRows(); }
    void figuresAndTips();
    void sheetRules_data() { addRows(); }
    void sheetRules();
};

namespace {

// Only this shard's rows of the table.
QList<Row> shardRows()
{
    QList<Row> mine;
    const QList<Row> all = rows();
    for (qsizetype i = 0; i < all.size(); ++i)
        if (kolmira::test::inTestShard(int(i)))
            mine << all[i];
    return mine;
}

} // namespace

void LegibilitySheets::drawRows(bool withEzdxf)
{
    kolmira::test::useProgramFonts();
    m_folder = std::make_unique<ScratchRunFolder>();
    // Every row drawn once; the drawn sheets read by ezdxf in one request.
    QList<kolmira::test::SheetCheck> checks;
    QStringList checked;
    for (const Row &row : shardRows()) {
        Drawn d;
        d.file = m_folder->path(u"工艺条件图-"_s + row.tag + u".dxf"_s);
        d.outcome = drawConditionDiagram(row.params, m_folder->templatePath(), d.file);
        if (d.outcome.saved) {
            // A sheet left open is the smallest that holds the column legibly.
            d.sheet = layOutConditionDiagram(row.params, m_folder->templatePath()).sheet;
            const DrawingCensus c = census(d.file);
            d.SCfactor = kolmira::test::drawnScaleFactor(c.doc->modelSpace());
            if (withEzdxf) {
                kolmira::test::SheetCheck check
                    = kolmira::test::conditionEzdxfCheck(d.file, row.params, d.SCfactor, d.sheet,
                                                         c.doc->modelSpace());
                check.rules << u"overlap"_s;
                checks << check;
                checked << row.tag;
            }
        }
        m_drawn.insert(row.tag, d);
    }
    const QList<kolmira::test::SheetAnswer> answers = kolmira::test::ezdxfCheckSheets(checks);
    for (qsizetype i = 0; i < checked.size(); ++i)
        m_drawn[checked[i]].ezdxf = answers.value(i);
}

const Drawn &LegibilitySheets::current() const
{
    static const Drawn none;
    const auto it = m_drawn.find(QString::fromUtf8(QTest::currentDataTag()));
    return it == m_drawn.end() ? none : *it;
}

void LegibilitySheets::addRows()
{
    QTest::addColumn<ConditionDiagramParams>("params");
    // Where the drawing would not be legible: the sheet refused, naming the
    // one that holds it.
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<bool>("numbersRightOfAxis");
    QTest::addColumn<QStringList>("keeps");
    for (const Row &row : shardRows())
        QTest::newRow(qPrintable(row.tag))
            << row.params << row.refusal << row.numbersRightOfAxis << row.keeps;
}

namespace {

QList<Row> rows()
{
    QList<Row> table;
    const auto row = [&](const QString &tag, const ConditionDiagramParams &p,
                         const QString &refusal = QString()) {
        table << Row{.tag = tag, .params = p, .refusal = refusal, .keeps = {}};
    };
    ConditionDiagramParams standard = typicalColumn();
    standard.sheet_size = u"A1"_s;
    row(u"默认"_s, standard);
    // 400 mm spacings: 5.7 mm apart on A2.
    for (const QString &sheet : {u"A1"_s, u"A2"_s})
        row(u"60层-"_s + sheet, trays(60, sheet));
    // At 1:100 on A3 the tray numbers stand by their rule in two columns,
    // the chain's long texts in rows beyond its line, the call-outs' leaders
    // between them.
    row(u"60层-A3"_s, trays(60, u"A3"_s));
    // 450 mm spacings 4.5 mm apart at 1:100: the tray numbers in two
    // staggered columns, the chain's long texts in rows beyond its line, the
    // manholes' diameters out along their lines between the numbers, the
    // column's across the skirt's foot.
    row(u"120层-A1"_s, kolmira::test::withTrays(diameter(1600, u"A1"_s), 120, u"A1"_s, 450));
    // 160 trays at 110 mm in a column 31 m tall, as the page's crowded form:
    // refused on A3 for its tray numbers and on A2 for a chain text that a
    // line runs through; drawn on A1.
    ConditionDiagramParams tall = kolmira::test::withTrays(typicalColumn(), 160, u"A1"_s, 110);
    tall.N_RENKONG = {u"10"_s, u"30"_s, u"50"_s, u"70"_s, u"90"_s, u"110"_s, u"130"_s, u"150"_s};
    tall.SR = 8;
    tall.HD = 1000;
    tall.HD = std::round(tall.HD + 31000 - columnHeights(tall).H_TOTAL);
    row(u"160层-HT110-A1"_s, tall);
    // 95 mm spacings at 1:100: five columns of numbers cannot stand level.
    row(u"200层-HT95-A3"_s, crowdedColumn(), u"A3图纸上按1:100板号排不开（第"_s);
    // Left open, the sheet is the smallest that holds the column legibly.
    ConditionDiagramParams open = trays(60, QString());
    row(u"60层-图纸未选"_s, open);
    for (const QString &sheet : {u"A1"_s, u"A2"_s}) {
        ConditionDiagramParams wide = diameter(3000, sheet);
        wide.Ha = 3000;
        row(u"D3000-"_s + sheet + u"-H2-3000"_s, wide);
    }
    for (const QString &sheet : {u"A2"_s, u"A3"_s}) {
        ConditionDiagramParams small = diameter(600, sheet);
        small.checkBox_IF_noDZ_isChecked = true;
        small.R_RENKONG = 200;
        row(u"D600-无吊柱-"_s + sheet, small);
    }
    // Fed on tray 1: N2 and its call-outs in the top space, under N3's.
    ConditionDiagramParams feedTop = typicalColumn();
    feedTop.N_FEED = 1;
    feedTop.N_RENKONG = {u"8"_s, u"15"_s};
    feedTop.SR = 2;
    row(u"NF1-A2"_s, feedTop);
    ConditionDiagramParams plain = typicalColumn();
    plain.tbcc = TraySketchSizes{};
    plain.bhsj = WallThicknesses::none();
    row(u"塔板符号-无壁厚"_s, plain);
    // Every tray number has room in its own space on both sides of the
    // axis: they stand right of it, where a tray's numbers are written.
    ConditionDiagramParams roomy = diameter(1600, u"A1"_s);
    roomy.HT1 = roomy.HT2 = 600;
    roomy.HF = roomy.HR = 700;
    table << Row{.tag = u"板号先在轴线右侧"_s,
                 .params = roomy,
                 .refusal = QString(),
                 .numbersRightOfAxis = true,
                 .keeps = {}};
    // 60 trays at 450 mm on a narrow column, as the page's tall form with
    // D800: A2 holds it at 1:90, where its trays stand 5 mm apart.
    row(u"D800-60层-A2"_s, kolmira::test::withTrays(diameter(800, u"A2"_s), 60, u"A2"_s, 450));
    // D1000 with 139 trays at 350 at 1:90, its top manhole level with the
    // davit's lower support: the davit's "1000" and tray 1's number each
    // take the other's one place left of the shell while the manhole's size
    // stands out along its line between them. The size moved off its line,
    // both stand.
    ConditionDiagramParams davitCorner = kolmira::test::withTrays(diameter(1000, u"A1"_s), 139,
                                                                  u"A1"_s, 350);
    davitCorner.N_FEED = 109;
    davitCorner.N_RENKONG = {u"43"_s, u"47"_s,  u"53"_s,  u"54"_s,
                             u"99"_s, u"103"_s, u"131"_s, u"136"_s};
    davitCorner.SR = 8;
    davitCorner.R_RENKONG = 250;
    davitCorner.HF = 700;
    davitCorner.HR = 650;
    davitCorner.HD = 800;
    davitCorner.HW = 1200;
    row(u"D1000-139层-吊柱旁-A1"_s, davitCorner);
    // D2000 with 130 trays at 160, a manhole every third tray, fed at the
    // middle: at 1:100 on A2 the chain's "160" and "650" fill the rows the
    // retries give beyond its line; drawn with the rows as many as they may
    // be, the tray numbers to one side.
    ConditionDiagramParams everyThird = kolmira::test::withTrays(diameter(2000, u"A2"_s), 130,
                                                                 u"A2"_s, 160);
    everyThird.N_FEED = 59;
    everyThird.Ha = 3500;
    everyThird.N_RENKONG = kolmira::test::manholeTraysEvery(3, 130, 30);
    everyThird.SR = int(everyThird.N_RENKONG.size());
    row(u"D2000-130层-HT160-每3层人孔-A2"_s, everyThird);
    // Generated forms (of the list of typed manholes) where the call-outs'
    // usual tips stand too close or on each other's parts, or the drawing
    // reaches the frame.
    const std::pair<int, QString> generated[] = {
        // D900 at 1:100: the skirt manhole's tip round its circle, clear
        // of the skirt's; no place on the upper head 6 mm from N4's and
        // N3's tips, 5 on the lower head.
        {265, u"A2"_s},
        // D800 at 1:100: 5 up the upper head, 9 at its flange's far end.
        {137, u"A1"_s},
        // 4 up the skirt's wall, just under the lower head.
        {173, u"A1"_s},
        // The anchor bolts' chair within a millimetre of the skirt's wall at
        // 1:100: 2 on the cover plate's outer corner.
        {97, u"A2"_s},
        // 15 on the outlet's pipe inside the skirt, clear of its wall.
        {9, u"A3"_s},
        // N1 leaves the skirt through the right-hand chair: 2 on the left.
        {163, u"A2"_s},
        // Fed on tray 1 in a top space 11 mm high: N2 from the left.
        {89, u"A3"_s},
        // The davit's height dimension beyond a large davit at the border.
        {118, u"A3"_s},
        // N4's call-outs over a deep head above the sheet's top border.
        {228, u"A1"_s},
    };
    for (const auto &[index, sheet] : generated)
        row(u"#%1-%2"_s.arg(index).arg(sheet),
            kolmira::test::onSheet(kolmira::test::generatedColumn(index,
                                                                  kolmira::test::typedManholeMix),
                                   sheet)
                .params);
    // Forms of the current list whose tray numbers, all on one side in their
    // runs' columns, leave a label with no place: a number stands alone,
    // next to the wall or on the other side.
    const std::pair<int, QString> current[] = {
        // D3500 at 1:70: tray 3's column left of the shell is the davit's
        // support; it stands alone beyond the davit's dimension.
        {13, u"A3"_s},
        // Automatic manholes, D3900 at 1:90: the ∅ texts on the manholes'
        // lines take the left of the trays above them; those numbers stand
        // on the right.
        {98, u"A3"_s},
    };
    for (const auto &[index, sheet] : current)
        row(u"#%1-%2-板号单放"_s.arg(index).arg(sheet),
            kolmira::test::onSheet(kolmira::test::generatedColumn(index), sheet).params);
    // D3000 on a 2.5 m skirt at 1:100: N1 leaves it under the top of the
    // right-hand chair, whose bolt the bolts' call-out points at, its
    // flange's face on the bolt's centre line. 15 on the pipe inside the
    // skirt.
    row(u"#175-A2-出料口"_s,
        kolmira::test::onSheet(kolmira::test::generatedColumn(175), u"A2"_s).params);
    // Generated forms that keep a rule not yet kept on every sheet, where
    // a label's first clear place broke it.
    struct Keeping
    {
        int index;
        QString sheet, what, rule;
    };
    const Keeping keeping[] = {
        // Manholes' "∅" whose first clear places stood nearer another
        // manhole than their own circle: D3300 with the automatic manholes
        // on A1, D900 with manholes on trays 11, 13 and 18 on A2.
        {35, u"A1"_s, u"人孔直径"_s, kolmira::test::sheetrule::diameter},
        {61, u"A2"_s, u"人孔直径"_s, kolmira::test::sheetrule::diameter},
        // Tags whose only clear places while the labels were placed were
        // tied by leaders over 15 mm long, their places beside their parts
        // held by labels that have others: D2800 with the automatic
        // manholes on A3, D1000 with 118 trays on A1.
        {92, u"A3"_s, u"标签引线"_s, kolmira::test::sheetrule::tie},
        {4, u"A1"_s, u"标签引线"_s, kolmira::test::sheetrule::tie},
    };
    for (const Keeping &k : keeping)
        table << Row{u"#%1-%2-%3"_s.arg(k.index).arg(k.sheet, k.what),
                     kolmira::test::onSheet(kolmira::test::generatedColumn(k.index), k.sheet).params,
                     QString(),
                     false,
                     {k.rule}};
    return table;
}

} // namespace

void TestLegibility::sheet()
{
    QFETCH(ConditionDiagramParams, params);
    QFETCH(QString, refusal);
    QFETCH(bool, numbersRightOfAxis);
    const QString tag = QString::fromUtf8(QTest::currentDataTag());
    const QString name = u"工艺条件图-"_s + tag + u".dxf"_s;
    const Drawn &drawn = current();
    const QString out = drawn.file;
    const DrawOutcome &outcome = drawn.outcome;
    if (!refusal.isEmpty()) {
        QVERIFY(!outcome.saved);
        QVERIFY(!QFileInfo::exists(out));
        QVERIFY2(outcome.reason.startsWith(u"【绘图设置】"_s) && outcome.reason.contains(refusal),
                 qPrintable(outcome.reason));
        return;
    }
    QVERIFY2(outcome.saved, qPrintable(outcome.reason));
    // A sheet left open is the smallest that holds the column legibly.
    if (params.sheet_size.isEmpty())
        params.sheet_size = u"A3"_s;
    const DrawingCensus c = census(out);
    cad::Block &ms = c.doc->modelSpace();

    QList<cad::Entity *> frame;
    for (cad::Entity *e : ms.entities())
        if (isFrame(*e))
            frame << e;
    const SheetAreas areas = sheetAreas(frame, params.sheet_size);
    if (QTest::currentDataTag() == QByteArray("60层-图纸未选"))
        QCOMPARE(std::round(areas.inner.height() + 10), 420.0); // A3 upright
    kolmira::test::LegibilityRules rules;
    rules.isFrame = isFrame;
    rules.labelHeight = labelPaperHeight;
    rules.inner = areas.inner;
    rules.keepOff = {areas.tables};
    const QStringList findings = kolmira::test::legibilityFindings(ms, rules);

    // The chain beside the shell adds up to the overall height beside it.
    const ColumnHeights h = columnHeights(params);
    double chain = 0;
    double overall = 0;
    double chainX = 0;
    QList<const cad::Dimension *> vertical;
    for (cad::Entity *e : ms.entities()) {
        const auto *d = e->as<cad::Dimension>();
        if (!d || d->extLine1Point().x != d->extLine2Point().x)
            continue;
        vertical << d;
        const double shown = d->measurementText().toDouble();
        if (std::abs(shown - h.H_TOTAL) < 0.5)
            overall = d->geometry().foot1.x;
    }
    for (const cad::Dimension *d : vertical)
        if (d->geometry().foot1.x < overall && d->geometry().foot1.x > chainX)
            chainX = d->geometry().foot1.x;
    // A run of equal spacings reads "n×HT=total".
    const auto shown = [](const cad::Dimension *d) {
        return d->measurementText().section(u'=', -1).toDouble();
    };
    for (const cad::Dimension *d : vertical)
        if (std::abs(d->geometry().foot1.x - chainX) < 1e-6)
            chain += shown(d);
    QCOMPARE(chain, h.H_TOTAL);

    // No outline runs through a manhole, and a centre line through one is
    // the manhole's own (through its centre).
    QStringList clashes;
    for (cad::Entity *e : ms.entities()) {
        const auto *circle = e->as<cad::Circle>();
        if (!circle || isFrame(*e))
            continue;
        const cad::Point3 o = circle->center();
        for (cad::Entity *other : ms.entities()) {
            const auto *line = other->as<cad::Line>();
            if (!line)
                continue;
            const double dist = cad::distanceToSegment(o, line->startPoint(), line->endPoint());
            const bool outline = other->layer() == u"设备轮廓线";
            const bool centre = other->layer() == u"中心线";
            // A centre line may be broken inside the circle, around a figure:
            // it is the manhole's own where its line runs through the centre.
            const cad::Point3 along = line->endPoint() - line->startPoint();
            const double length = std::hypot(along.x, along.y);
            const cad::Point3 rel = o - line->startPoint();
            const double offAxis = length > 0 ? std::abs(along.x * rel.y - along.y * rel.x) / length
                                              : dist;
            if (dist < circle->radius() - 1e-6 && (outline || (centre && offAxis > 1e-6)))
                clashes << u"%1 (%2, %3)"_s.arg(other->layer())
                               .arg(o.x, 0, 'f', 1)
                               .arg(o.y, 0, 'f', 1);
        }
    }
    clashes.removeDuplicates();

    // The base ring lies on the skirt foot, where the overall height ends.
    double lowest = 0;
    for (cad::Entity *e : ms.entities())
        if (!isFrame(*e) && e->layer() == u"设备轮廓线")
            lowest = std::min(lowest, e->extents().min().y);
    double foot = 0;
    for (const cad::Dimension *d : vertical)
        if (std::abs(d->geometry().foot1.x - overall) < 1e-9)
            foot = std::min(d->extLine1Point().y, d->extLine2Point().y);
    QVERIFY2(std::abs(lowest - foot) < 1e-6,
             qPrintable(u"lowest outline %1, foot %2"_s.arg(lowest).arg(foot)));

    const QString picture = QFileInfo(out).completeBaseName() + u".png"_s;
    if (!qEnvironmentVariableIsEmpty("KOLMIRA_ARTIFACTS_DIR")) {
        QVERIFY(kolmira::test::keepArtifact(out, name));
        const QString png = m_folder->path(picture);
        const double sheetHeight = areas.inner.height() + 20;
        QVERIFY(cad::renderImage(*c.doc, QSize(int(3000 * areas.inner.width() / sheetHeight), 3000))
                    .save(png));
        QVERIFY(kolmira::test::keepArtifact(png, picture));
    }
    QVERIFY2(clashes.isEmpty(), qPrintable(u"outline through a manhole at "_s + clashes.join(u' ')));
    // Every tray number where a checker looks for it, by the engine's
    // measure (ezdxf's: sheetRulesByEzdxf).
    const SheetLayout layout = layOutConditionDiagram(params, m_folder->templatePath());
    QVERIFY2(layout.drawable(), qPrintable(layout.sheetRefusal + layout.failure));
    const kolmira::test::TrayNumberRules numbers
        = kolmira::test::conditionTrayRules(params, layout.SCfactor);
    const QStringList trayFindings = kolmira::test::trayNumberFindings(ms, numbers);
    QVERIFY2(trayFindings.isEmpty(), qPrintable(u"\n"_s + trayFindings.join(u'\n')));
    if (numbersRightOfAxis) {
        // Where a number has room in its space on both sides, it stands
        // right of the axis.
        int inside = 0;
        kolmira::test::LegibilityRules texts;
        texts.isFrame = isFrame;
        for (const kolmira::test::SheetText &t : kolmira::test::sheetTexts(ms, texts)) {
            bool isNumber = false;
            t.text.toInt(&isNumber);
            if (!isNumber || !t.entity->as<cad::MText>()
                || std::max(std::abs(t.box.min().x), std::abs(t.box.max().x)) > numbers.inner)
                continue;
            ++inside;
            QVERIFY2(t.box.min().x > 0, qPrintable(u"tray %1 left of the axis"_s.arg(t.text)));
        }
        QCOMPARE(inside, params.NP);
    }
    // Every dimension text at its own style's height and legible in print.
    const QStringList heights = kolmira::test::dimensionHeightFindings(ms);
    QVERIFY2(heights.isEmpty(), qPrintable(u"\n"_s + heights.join(u'\n')));
    QVERIFY2(findings.isEmpty(), qPrintable(u"\n"_s + findings.join(u'\n')));
}

void TestLegibility::figuresAndTips()
{
    // No line runs through a dimension's figure or a tray number by the
    // engine's measure (ezdxf's: sheetRulesByEzdxf), the boxes shrunk by 5%;
    // the call-outs' tips stand 6 mm apart, each on its own part.
    QFETCH(QString, refusal);
    if (!refusal.isEmpty())
        QSKIP("the sheet is refused");
    const Drawn &drawn = current();
    QVERIFY2(drawn.outcome.saved, qPrintable(drawn.outcome.reason));
    const DrawingCensus c = census(drawn.file);
    const QStringList findings = figureAndTipFindings(drawn.file, c.doc->modelSpace(), false);
    QVERIFY2(findings.isEmpty(), qPrintable(u"\n"_s + findings.join(u'\n')));
}

void TestLegibility::sheetRules()
{
    // Every rule of a legible sheet holds on every drawn row by the
    // engine's measure.
    QFETCH(ConditionDiagramParams, params);
    QFETCH(QString, refusal);
    if (!refusal.isEmpty())
        QSKIP("the sheet is refused");
    const Drawn &drawn = current();
    QVERIFY2(drawn.outcome.saved, qPrintable(drawn.outcome.reason));
    const DrawingCensus c = census(drawn.file);
    const QMap<QString, QStringList> findings
        = kolmira::test::conditionEngineFindings(params, drawn.SCfactor, drawn.sheet,
                                                 c.doc->modelSpace());
    const QStringList &notYet = kolmira::test::rulesNotYetKept();
    const QStringList engine
        = kolmira::test::findingLines(kolmira::test::findingsAmong(findings, notYet, false), 5);
    QVERIFY2(engine.isEmpty(), qPrintable(u"by the engine's measure:\n"_s + engine.join(u'\n')));
    // Those not yet kept on every sheet that this one keeps (a manhole's
    // size nearer its own circle than any other part, a tag's tie no
    // longer than a checker lets).
    QFETCH(QStringList, keeps);
    for (const QString &rule : keeps) {
        const QStringList read = findings.value(rule);
        QVERIFY2(read.isEmpty(), qPrintable(read.join(u'\n')));
    }
    // The rules the labels do not keep on every sheet yet: measured here,
    // an expected failure where the sheet breaks them.
    kolmira::test::verifyRulesNotYetKept(findings, 5);
}

// The same sheets as the independent reader (ezdxf) measures them, with its
// own fonts.
class TestLegibilityReaders : public LegibilitySheets
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sheetRulesByEzdxf_data() { addRows(); }
    void sheetRulesByEzdxf();
};

void TestLegibilityReaders::initTestCase()
{
    if (!kolmira::test::ezdxfAvailable())
        QSKIP("python3-ezdxf is not installed");
    drawRows(true);
}

void TestLegibilityReaders::sheetRulesByEzdxf()
{
    // The audit, the tray numbers by their rule, the dimension texts at
    // their styles' heights, no texts over each other, no line through a
    // figure, and every other rule of a legible sheet, by ezdxf's measure.
    QFETCH(QString, refusal);
    if (!refusal.isEmpty())
        QSKIP("the sheet is refused");
    const Drawn &drawn = current();
    QVERIFY2(drawn.outcome.saved, qPrintable(drawn.outcome.reason));
    const kolmira::test::SheetAnswer &read = drawn.ezdxf;
    QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
    const QStringList &notYet = kolmira::test::rulesNotYetKept();
    const QStringList second
        = kolmira::test::findingLines(kolmira::test::findingsAmong(read.findings, notYet, false), 5);
    const QStringList overlap = read.findings.value(u"overlap"_s);
    QVERIFY2(second.isEmpty() && overlap.isEmpty(),
             qPrintable(u"by ezdxf's measure:\n"_s + (second + overlap).join(u'\n')));
    kolmira::test::verifyRulesNotYetKept(read.findings, 5);
}

KOLMIRA_TEST_MAIN_WITH_READERS(QApplication, TestLegibility, TestLegibilityReaders)
#include "tst_legibility.moc"
