// SPDX-License-Identifier: GPL-3.0-or-later
// The condition diagram as a checking engineer reads it, over a table of
// columns: no texts over each other, none across a circle or another text's
// leader, every label at its paper height, everything inside the inner border
// and off the tables, a bottom chain that adds up, no manhole on an outlet.
#include "jobtestsupport.h"

#include "condition/check/sheetscale.h"
#include "condition/job/columnheights.h"
#include "condition/job/session.h"

#include "support/artifacts.h"
#include "support/cjkfonts.h"
#include "support/dimensionheights.h"
#include "support/ezdxf.h"
#include "support/legibility.h"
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
    // The frame's lines are on its layer, its fields single-line texts; the
    // column's labels are multi-line texts.
    return e.layer() == u"图框" || e.as<cad::Text>();
}

// Where the trays of the column lie on its sheet at 1:SCfactor (the drawing
// is reduced about the origin).
kolmira::test::TrayNumberRules trayRules(const ConditionDiagramParams &p, int SCfactor)
{
    kolmira::test::TrayNumberRules rules;
    rules.isFrame = isFrame;
    const ColumnHeights h = columnHeights(p);
    const double SC = SCfactor;
    for (std::size_t i = 0; i < h.trays.size(); ++i) {
        rules.levels << h.trays[i].level / SC;
        rules.ups << (i == 0 ? h.trays[0].level + p.HD : h.trays[i - 1].level) / SC;
    }
    rules.inner = h.R / SC;
    rules.wall = (h.R + p.bhsj.cylinder_th()) / SC;
    rules.height = labelPaperHeight;
    return rules;
}

} // namespace

class TestLegibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sheet_data();
    void sheet();
    void figuresAndTips_data();
    void figuresAndTips();

private:
    std::unique_ptr<ScratchRunFolder> m_folder;
};

void TestLegibility::initTestCase()
{
    kolmira::test::useProgramFonts();
    m_folder = std::make_unique<ScratchRunFolder>();
}

void TestLegibility::sheet_data()
{
    QTest::addColumn<ConditionDiagramParams>("params");
    // Where the drawing would not be legible: the sheet refused, naming the
    // one that holds it.
    QTest::addColumn<QString>("refusal");

    ConditionDiagramParams standard = typicalColumn();
    standard.sheet_size = u"A1"_s;
    QTest::newRow("默认") << standard << QString();
    // 400 mm spacings: 5.7 mm apart on A2.
    for (const QString &sheet : {u"A1"_s, u"A2"_s})
        QTest::newRow(qPrintable(u"60层-"_s + sheet)) << trays(60, sheet) << QString();
    // At 1:100 on A3 the tray numbers stand by their rule in two columns, but
    // a run's "6×400=2400" keeps a call-out's leader through it, and the
    // bottom space's manhole finds no clear place for its diameter between
    // its nozzles and the call-outs beside them.
    QTest::newRow("60层-A3")
        << trays(60, u"A3"_s)
        << u"A3图纸上按1:100尺寸的标注排不开（6×400=2400、∅450的标注无处可放，图面无法看清），请改用A2图纸"_s;
    // 450 mm spacings 4.5 mm apart at 1:100: the tray numbers in two
    // staggered columns, the chain's long texts in rows beyond its line, the
    // manholes' diameters out along their lines between the numbers, the
    // column's across the skirt's foot.
    QTest::newRow("120层-A1") << kolmira::test::withTrays(diameter(1600, u"A1"_s), 120, u"A1"_s, 450)
                              << QString();
    // 160 trays at 110 mm in a column 31 m tall, as the page's crowded form:
    // refused on A3 for its tray numbers and on A2 for a chain text that a
    // line runs through; drawn on A1.
    ConditionDiagramParams tall = kolmira::test::withTrays(typicalColumn(), 160, u"A1"_s, 110);
    tall.N_RENKONG = {u"10"_s, u"30"_s, u"50"_s, u"70"_s, u"90"_s, u"110"_s, u"130"_s, u"150"_s};
    tall.SR = 8;
    tall.HD = 1000;
    tall.HD = std::round(tall.HD + 31000 - columnHeights(tall).H_TOTAL);
    QTest::newRow("160层-HT110-A1") << tall << QString();
    // 95 mm spacings at 1:100: five columns of numbers cannot stand level.
    QTest::newRow("200层-HT95-A3")
        << crowdedColumn() << u"A3图纸上按1:100板号排不开（第3、4、5、6、7块板等"_s;
    // Left open, the sheet is the smallest that holds the column legibly.
    ConditionDiagramParams open = trays(60, QString());
    QTest::newRow("60层-图纸未选") << open << QString();
    for (const QString &sheet : {u"A1"_s, u"A2"_s}) {
        ConditionDiagramParams wide = diameter(3000, sheet);
        wide.Ha = 3000;
        QTest::newRow(qPrintable(u"D3000-"_s + sheet + u"-H2-3000"_s)) << wide << QString();
    }
    for (const QString &sheet : {u"A2"_s, u"A3"_s}) {
        ConditionDiagramParams small = diameter(600, sheet);
        small.checkBox_IF_noDZ_isChecked = true;
        small.R_RENKONG = 200;
        QTest::newRow(qPrintable(u"D600-无吊柱-"_s + sheet)) << small << QString();
    }
    // Fed on tray 1: N2 and its call-outs in the top space, under N3's.
    ConditionDiagramParams feedTop = typicalColumn();
    feedTop.N_FEED = 1;
    feedTop.N_RENKONG = {u"8"_s, u"15"_s};
    feedTop.SR = 2;
    QTest::newRow("NF1-A2") << feedTop << QString();
    ConditionDiagramParams plain = typicalColumn();
    plain.tbcc = TraySketchSizes{};
    plain.bhsj = WallThicknesses::none();
    QTest::newRow("塔板符号-无壁厚") << plain << QString();
}

void TestLegibility::sheet()
{
    QFETCH(ConditionDiagramParams, params);
    QFETCH(QString, refusal);
    const QString name = u"工艺条件图-"_s + QString::fromUtf8(QTest::currentDataTag()) + u".dxf"_s;
    const QString out = m_folder->path(name);
    const DrawOutcome outcome = drawConditionDiagram(params, m_folder->templatePath(), out);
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
        params.sheet_size = u"A2"_s;
    const DrawingCensus c = census(out);
    cad::Block &ms = c.doc->modelSpace();

    QList<cad::Entity *> frame;
    for (cad::Entity *e : ms.entities())
        if (isFrame(*e))
            frame << e;
    const SheetAreas areas = sheetAreas(frame, params.sheet_size);
    if (QTest::currentDataTag() == QByteArray("60层-图纸未选"))
        QCOMPARE(std::round(areas.inner.height() + 20), 594.0); // A2 upright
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
    // measure and by ezdxf's.
    const SheetLayout layout = layOutConditionDiagram(params, m_folder->templatePath());
    QVERIFY2(layout.drawable(), qPrintable(layout.sheetRefusal + layout.failure));
    const kolmira::test::TrayNumberRules numbers = trayRules(params, layout.SCfactor);
    const QStringList trayFindings = kolmira::test::trayNumberFindings(ms, numbers);
    QVERIFY2(trayFindings.isEmpty(), qPrintable(u"\n"_s + trayFindings.join(u'\n')));
    // Every dimension text at its own style's height and legible in print.
    const QStringList heights = kolmira::test::dimensionHeightFindings(ms);
    QVERIFY2(heights.isEmpty(), qPrintable(u"\n"_s + heights.join(u'\n')));
    // A second reader measures the texts with its own fonts.
    QString second;
    if (kolmira::test::ezdxfAvailable()) {
        const QString trays = kolmira::test::ezdxfTrayNumberProblems(out, numbers);
        QVERIFY2(trays.isEmpty(), qPrintable(u"\n"_s + trays));
        const QString audit = kolmira::test::auditProblems(out);
        QVERIFY2(audit.isEmpty(), qPrintable(audit));
        QString error;
        const QString styled
            = kolmira::test::ezdxfDimensionHeightProblems(out, kolmira::test::smallestSheetText,
                                                          &error);
        QVERIFY2(!styled.isNull(), qPrintable(error));
        QVERIFY2(styled.isEmpty(), qPrintable(u"\n"_s + styled));
        second = kolmira::test::ezdxfLegibilityProblems(out);
    }
    QVERIFY2(findings.isEmpty(), qPrintable(u"\n"_s + findings.join(u'\n')));
    QVERIFY2(second.isEmpty(), qPrintable(u"\n"_s + second));
}

void TestLegibility::figuresAndTips_data()
{
    sheet_data();
}

void TestLegibility::figuresAndTips()
{
    // No line runs through a dimension's figure or a tray number, by the
    // engine's measure and by ezdxf's, the boxes shrunk by 5%; the call-outs'
    // tips stand 6 mm apart, each on its own part.
    QFETCH(ConditionDiagramParams, params);
    QFETCH(QString, refusal);
    if (!refusal.isEmpty())
        QSKIP("the sheet is refused");
    const QString name = u"工艺条件图-"_s + QString::fromUtf8(QTest::currentDataTag()) + u".dxf"_s;
    const QString out = m_folder->path(name);
    if (!QFileInfo::exists(out)) {
        const DrawOutcome outcome = drawConditionDiagram(params, m_folder->templatePath(), out);
        QVERIFY2(outcome.saved, qPrintable(outcome.reason));
    }
    const DrawingCensus c = census(out);
    const QStringList findings = figureAndTipFindings(out, c.doc->modelSpace());
    QVERIFY2(findings.isEmpty(), qPrintable(u"\n"_s + findings.join(u'\n')));
}

QTEST_MAIN(TestLegibility)
#include "tst_legibility.moc"
