// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing request as a user makes it: the form filled, "绘制cad" pressed,
// the job run, the outcome on the message board, the page busy from the
// click to the job's end, and "查看结果" showing the last saved drawing; in a
// class of its own, the drawing saved end to end as the independent reader
// (ezdxf) reads it.
#include "jobtestsupport.h"

#include "support/artifacts.h"
#include "support/boardtext.h"
#include "support/conditionform.h"
#include "support/heldfile.h"
#include "support/pressandwait.h"
#include "support/readercases.h"
#include "support/widgetstates.h"

#include "condition/check/sheetscale.h"
#include "condition/job/cadthread.h"
#include "condition/job/conditionjobs.h"
#include "condition/job/session.h"
#include "condition/page/conditionpage.h"
#include "condition/page/pagefactory.h"

#include "common/log.h"
#include "common/messageboard.h"

#include "UI/main_draw_form.h"
#include "UI/savefolders.h"

#include <QPointer>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>
#include <iterator>

using namespace kolmira::condition;
using namespace kolmira::condition::test;
using kolmira::test::actionControls;
using kolmira::test::allEnabled;
using kolmira::test::endsWithStamped;
using kolmira::test::failureReasonAtEnd;
using kolmira::test::fillTrayColumn;
using kolmira::test::fillValidForm;
using kolmira::test::HeldFile;
using kolmira::test::noneEnabled;
using kolmira::test::pressAndWait;
using namespace Qt::StringLiterals;
namespace cad = kolmira::cad;

namespace {

QString board(Ui::MAIN_DRAW &ui)
{
    return ui.plainTextEdit_messageboard->toPlainText();
}

// A column of the layout's rows typed field by field over fillTrayColumn's.
struct TypedColumn
{
    int row; // as sheetAskedOfTheLayout's "trays" names it
    QString D;
    int trays;
    int feed = 0;          // 0: fillTrayColumn's
    QString manholes = {}; // empty: fillTrayColumn's
    QString skirt = {};    // H2; empty: as filled
    bool noDavit = false;
    bool automaticManholes = false;
};

const TypedColumn typedColumns[] = {
    {.row = -3, .D = u"1000"_s, .trays = 145},
    {.row = -4, .D = u"2600"_s, .trays = 11, .feed = 4, .manholes = u"4,11"_s, .skirt = u"3500"_s},
    {.row = -5,
     .D = u"3000"_s,
     .trays = 72,
     .feed = 56,
     .manholes = u"16,24,30,41,56,59,72"_s,
     .skirt = u"3500"_s,
     .noDavit = true},
    {.row = -6,
     .D = u"4000"_s,
     .trays = 138,
     .feed = 132,
     .skirt = u"3500"_s,
     .noDavit = true,
     .automaticManholes = true},
    {.row = -7,
     .D = u"600"_s,
     .trays = 184,
     .feed = 88,
     .skirt = u"3500"_s,
     .automaticManholes = true},
    {.row = -8,
     .D = u"1800"_s,
     .trays = 159,
     .feed = 58,
     .manholes = u"8,10,12,14,18,23,29,36,38,42,62,71,88,90,94,97,98,152,155,158"_s,
     .skirt = u"3500"_s,
     .noDavit = true},
    {.row = -9, .D = u"2400"_s, .trays = 147, .feed = 140, .automaticManholes = true},
    {.row = -10,
     .D = u"1600"_s,
     .trays = 154,
     .feed = 116,
     .manholes = u"54,62"_s,
     .skirt = u"3500"_s,
     .noDavit = true},
};

// Boxes ticked as a user ticks them, clicked, and only where the column asks.
void fillTypedColumn(Ui::MAIN_DRAW &ui, const TypedColumn &c, const QString &spacing)
{
    ui.comboBox_D->setCurrentText(c.D);
    if (c.noDavit && !ui.checkBox_IF_noDZ->isChecked())
        ui.checkBox_IF_noDZ->click();
    fillTrayColumn(ui, c.trays, spacing);
    if (c.feed > 0)
        ui.spinBox_NF->setValue(c.feed);
    if (!c.manholes.isEmpty()) {
        ui.spinBox_NR->setValue(int(c.manholes.count(u',')) + 1);
        ui.lineEdit_RK_FBU->setText(c.manholes);
    }
    if (!c.skirt.isEmpty())
        ui.lineEdit_H2->setText(c.skirt);
    if (c.automaticManholes && !ui.checkBox_RKSK_NUMFBU->isChecked())
        ui.checkBox_RKSK_NUMFBU->click();
}

} // namespace

// The page as the shell makes it, its jobs installed, its save dialog
// answered with a path in a scratch folder and its viewer recorded, the
// form filled as fillValidForm fills it: set up before each case of both
// classes and taken down after it.
class ConditionPageFixture : public QObject
{
    Q_OBJECT

protected:
    void setUpPage();
    void tearDownPage();
    bool draw(int msecs = 60000);

    std::unique_ptr<ScratchRunFolder> m_folder;
    std::unique_ptr<ConditionPage> m_page;
    QPointer<ConditionJobs> m_jobs;
    QString m_dialogAnswer;
    int m_dialogs = 0;   // save dialogs shown
    QStringList m_shown; // paths the viewer was asked to show
};

class TestJobPage : public ConditionPageFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { setUpPage(); }
    void cleanup() { tearDownPage(); }

    void drawEndToEnd();
    void busyUntilTheJobEnds();
    void failures_data();
    void failures();
    void refusedByTheCheck_data();
    void refusedByTheCheck();
    void sheetAskedOfTheLayout_data();
    void sheetAskedOfTheLayout();
    void formThatCannotBeRead();
    void viewBeforeAnyDrawing();
    void viewShowsLastSavedDrawing();
    void viewUnreadableDrawing();
    void standardViewer();
    void nextDialogBesideTheDrawing();
    void pageHeightIsTheDrawingsHeight_data();
    void pageHeightIsTheDrawingsHeight();

private:
    bool view(int msecs = 60000);
    // Presses "绘制cad" for a request the click handler refuses (the check,
    // a cancelled dialog): true when it ended there, no job made and no
    // outcome signalled, so that nothing needs to be waited for.
    bool refusedInTheHandler();
};

void TestJobPage::initTestCase()
{
    kolmira::log::setConsoleEnabled(false);
    QVERIFY2(QFile::exists(runTemplate()), qPrintable(u"template missing: "_s + runTemplate()));
}

void ConditionPageFixture::setUpPage()
{
    m_folder = std::make_unique<ScratchRunFolder>();
    // The page as the shell makes it: ready, with its jobs installed.
    kolmira::ui::PageResult made = makeConditionPage({});
    QVERIFY2(made.page, qPrintable(made.error));
    m_page.reset(dynamic_cast<ConditionPage *>(made.page.release()));
    QVERIFY(m_page && m_page->isReady());
    m_jobs = m_page->findChild<ConditionJobs *>();
    QVERIFY(m_jobs);
    QCOMPARE(installConditionJobs(*m_page), m_jobs.data());
    m_dialogAnswer = m_folder->path(u"工艺条件图.dxf"_s);
    m_page->hooks().dialogs.saveFile = [this](QWidget *, const QString &caption,
                                              const QString &name, const QString &) {
        Q_UNUSED(caption);
        Q_UNUSED(name);
        ++m_dialogs;
        return m_dialogAnswer;
    };
    m_shown.clear();
    m_dialogs = 0;
    m_jobs->setDrawingViewer(
        [this](std::unique_ptr<cad::Document> doc, const QString &path) -> QWidget * {
            m_shown << path;
            auto *w = new QWidget;
            w->setAttribute(Qt::WA_DeleteOnClose);
            w->setProperty("entities", doc ? doc->modelSpace().count() : 0);
            return w;
        });
    fillValidForm(m_page->ui());
}

void ConditionPageFixture::tearDownPage()
{
    // Jobs still running end before the page goes.
    m_jobs->cad_thread.wait(60000);
    m_jobs->opendrawpic.wait(60000);
    m_page.reset();
    m_folder.reset();
}

// A drawing written into the user's own folder: the next dialog opens there.
void TestJobPage::nextDialogBesideTheDrawing()
{
    QTemporaryDir own;
    QVERIFY(own.isValid());
    m_dialogAnswer = QDir(own.path()).filePath(u"塔A.dxf"_s);
    QVERIFY(draw());
    QVERIFY(QFile::exists(m_dialogAnswer));
    QCOMPARE(kolmira::ui::saveDialogStartPath(kolmira::ui::SaveDialogKind::ConditionDrawing,
                                              u"工艺条件图.dxf"_s),
             QDir(own.path()).filePath(u"工艺条件图.dxf"_s));
}

bool ConditionPageFixture::draw(int msecs)
{
    return pressAndWait(m_page->ui().pushButton_draw, m_jobs.data(),
                        &ConditionJobs::drawingFinished, msecs);
}

bool TestJobPage::view(int msecs)
{
    return pressAndWait(m_page->ui().pushButton_opendrawpic, m_jobs.data(),
                        &ConditionJobs::openingFinished, msecs);
}

bool TestJobPage::refusedInTheHandler()
{
    // The last drawing's job releases itself once its thread has ended.
    if (!QTest::qWaitFor([this] { return !m_jobs->cad_thread.job(); }, 60000))
        return false;
    QSignalSpy finished(m_jobs.data(), &ConditionJobs::drawingFinished);
    m_page->ui().pushButton_draw->click();
    QCoreApplication::processEvents();
    return !m_jobs->cad_thread.job() && finished.isEmpty();
}

void TestJobPage::drawEndToEnd()
{
    Ui::MAIN_DRAW &ui = m_page->ui();
    QVERIFY2(draw(), qPrintable(board(ui)));
    const QString text = board(ui);

    // The request's lines in order: passed check, start, outcome.
    const qsizetype passed = text.indexOf(u"......✅数据检查通过"_s);
    const qsizetype started = text.indexOf(kolmira::board::drawingStartLine());
    QVERIFY2(passed >= 0 && started > passed, qPrintable(text));
    QVERIFY(!text.contains(u"AutoCAD"_s));
    QVERIFY2(endsWithStamped(text, u"\n......✅绘制完成......"_s), qPrintable(text));
    QVERIFY(allEnabled(actionControls(ui)));

    const QString out = m_folder->path(u"工艺条件图.dxf"_s);
    QCOMPARE(m_jobs->lastSavedPath(), out);
    QVERIFY(QFile::exists(out));

    const DrawingCensus c = census(out);
    for (const QString &layer : {u"设备轮廓线"_s, u"中心线"_s, u"标注"_s, u"文本"_s, u"虚线"_s})
        QVERIFY2(c.byLayer.value(layer) > 0, qPrintable(layer));
    QCOMPARE(c.calloutTexts.size(), 16);
    // 19 spacings, 6 manholes, 8 overall dimensions (the skirt on both sides).
    QCOMPARE(c.count(u"AcDbAlignedDimension"_s), 33);
    QCOMPARE(c.count(u"AcDbRotatedDimension"_s), 3);
    QStringList labels;
    for (cad::Entity *e : c.doc->modelSpace().entities())
        if (e->layer() == u"文本" && e->as<cad::MText>())
            labels << e->textString();
    for (int tray = 1; tray <= 20; ++tray)
        QVERIFY(labels.contains(QString::number(tray)));
    for (const QString &tag :
         {u"M1"_s, u"M6"_s, u"N1"_s, u"N2"_s, u"N3"_s, u"N4"_s, u"N5"_s, u"T1"_s, u"T2"_s, u"L1"_s})
        QVERIFY2(labels.count(tag) == 1, qPrintable(tag));
    QVERIFY(!labels.contains(u"M7"_s));
    // 20 trays: H_TOTAL = 1000 + 16 × 450 + 3 × 650 + 1500 + 325 + 2000.
    QVERIFY(c.dimensionTexts.contains(u"13975"_s));
    QVERIFY(c.dimensionTexts.contains(u"∅1200"_s));
    QVERIFY(c.dimensionTexts.contains(u"∅450"_s));
    QCOMPARE(c.dimensionTexts.count(u"650"_s), 3);
    QVERIFY(c.texts.contains(u"1:25"_s)); // the form starts on A1
    QVERIFY(c.texts.contains(u"M1-6"_s));
    QVERIFY(c.texts.contains(u"∅60×4"_s));
    QVERIFY(c.texts.contains(u"M48×5"_s));
    static const QRegularExpression field(u"第[一二三四五六七八九十]+个"_s);
    for (const QString &t : c.texts)
        QVERIFY2(!field.match(t).hasMatch(), qPrintable(t));

    const QStringList findings = figureAndTipFindings(out, c.doc->modelSpace(), false);
    QVERIFY2(findings.isEmpty(), qPrintable(u"\n"_s + findings.join(u'\n')));
    QVERIFY(kolmira::test::keepArtifact(out, u"工艺条件图.dxf"_s));
}

// From the click to the job's end the action controls stay disabled, and a
// second request meanwhile neither replaces the job nor starts another.
void TestJobPage::busyUntilTheJobEnds()
{
    Ui::MAIN_DRAW &ui = m_page->ui();
    // The check lays the column out on the template as well: the file is
    // held from the save dialog on, after the check, so that the job waits.
    std::unique_ptr<HeldFile> held;
    m_page->hooks().dialogs.saveFile = [this, &held](QWidget *, const QString &, const QString &,
                                                     const QString &) {
        held = std::make_unique<HeldFile>(m_folder->templatePath());
        return m_dialogAnswer;
    };

    QSignalSpy finished(m_jobs.data(), &ConditionJobs::drawingFinished);
    ui.pushButton_draw->click();
    QVERIFY(held && held->made());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QVERIFY(m_jobs->cad_thread.isRunning());
    QVERIFY(noneEnabled(actionControls(ui)));
    QTRY_VERIFY(board(ui).endsWith(kolmira::board::drawingStartLine()));
    QVERIFY(noneEnabled(actionControls(ui)));

    QPointer<QThread> running = m_jobs->cad_thread.job();
    QVERIFY(!m_page->hooks().start_cad_thread());
    QCOMPARE(m_jobs->cad_thread.job(), running.data());
    QVERIFY(board(ui).contains(u"......❌绘制失败：上一次绘制尚未结束，请稍后再试......"_s));
    QVERIFY(noneEnabled(actionControls(ui)));

    QVERIFY(held->release());
    QVERIFY(finished.wait(60000));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toBool(), true);
    QVERIFY(allEnabled(actionControls(ui)));
    // The finished job is released.
    QTRY_VERIFY(running.isNull());
}

void TestJobPage::failures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reasonHolds");

    QTest::newRow("missing template") << u"missing template"_s << u"c - COPY.dxf"_s;
    QTest::newRow("missing dimension style") << u"missing style"_s << u"jl1-25"_s;
    QTest::newRow("unwritable path") << u"unwritable"_s << u"out.dxf"_s;
    QTest::newRow("output is the template") << u"template output"_s << u"模板"_s;
}

// Each failure ends with the time and the reason on the board, the controls
// enabled, nothing saved and "查看结果" still on the drawing before.
void TestJobPage::failures()
{
    QFETCH(QString, kind);
    QFETCH(QString, reasonHolds);
    Ui::MAIN_DRAW &ui = m_page->ui();

    // A drawing saved before: a failure does not change what "查看结果" opens.
    QVERIFY(draw());
    const QString before = m_jobs->lastSavedPath();
    QVERIFY(!before.isEmpty());

    m_dialogAnswer = m_folder->path(u"second.dxf"_s);
    if (kind == u"missing template") {
        QVERIFY(QFile::remove(m_folder->templatePath()));
    } else if (kind == u"missing style") {
        QVERIFY(m_folder->rewriteTemplate("jl1-25", "jl1-2x"));
    } else if (kind == u"unwritable") {
        QFile blocker(m_folder->path(u"afile"_s));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        m_dialogAnswer = m_folder->path(u"afile/out.dxf"_s);
    } else if (kind == u"template output") {
        m_dialogAnswer = m_folder->templatePath();
    }
    const QByteArray templateBytes = [&] {
        QFile f(m_folder->templatePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    QVERIFY2(!draw(), qPrintable(board(ui)));
    const QString text = board(ui);
    const QString reason = failureReasonAtEnd(text);
    QVERIFY2(!reason.isNull(), qPrintable(text));
    QVERIFY2(reason.contains(reasonHolds), qPrintable(reason));
    QVERIFY(text.contains(kolmira::board::drawingStartLine()));
    QVERIFY(allEnabled(actionControls(ui)));
    QVERIFY(!QFile::exists(m_folder->path(u"second.dxf"_s)));
    QCOMPARE(m_jobs->lastSavedPath(), before);
    if (kind == u"template output") {
        QFile f(m_folder->templatePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), templateBytes);
    }

    QVERIFY(view());
    QCOMPARE(m_shown, QStringList{before});
}

void TestJobPage::refusedByTheCheck_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("finding");
    QTest::newRow("too tall on A3")
        << u"too tall"_s
        << u"【主要尺寸】塔总高94975mm按最小比例1:100仍超出A3图纸，可选的图纸都放不下"_s;
    QTest::newRow("skirt too short for the outlet")
        << u"short skirt"_s
        << u"【主要尺寸】裙座高度H2过小，底部出料管N1会穿出裙座底部，H2至少需要"_s;
}

// Columns the drawing could not show are findings of the check: no save
// dialog, no job, nothing written, the earlier drawing still the result.
void TestJobPage::refusedByTheCheck()
{
    QFETCH(QString, kind);
    QFETCH(QString, finding);
    Ui::MAIN_DRAW &ui = m_page->ui();
    QVERIFY(draw());
    const QString before = m_jobs->lastSavedPath();
    if (kind == u"too tall") {
        ui.comboBox_sheetsize->setCurrentText(u"A3"_s);
        ui.spinBox_NP->setValue(200);
        ui.spinBox_NF->setValue(100);
        ui.lineEdit_RK_FBU->setText(u"30,100,170"_s);
    } else {
        ui.comboBox_D->setCurrentText(u"3000"_s);
        ui.lineEdit_H2->setText(u"2000"_s);
    }
    m_dialogAnswer = m_folder->path(u"second.dxf"_s);
    QVERIFY(refusedInTheHandler());
    const QString text = board(ui);
    QVERIFY2(text.contains(finding), qPrintable(text));
    QVERIFY2(text.endsWith(u"......❌数据检查不通过，不可以绘制......"_s), qPrintable(text));
    QVERIFY(!text.contains(kolmira::board::drawingStartLine()));
    QVERIFY(allEnabled(actionControls(ui)));
    QVERIFY(!QFile::exists(m_folder->path(u"second.dxf"_s)));
    QCOMPARE(m_jobs->lastSavedPath(), before);
}

void TestJobPage::sheetAskedOfTheLayout_data()
{
    // Fed at the middle; 0: the form as filled, -1: 160 trays at 110 mm in a
    // column 31 m tall (fillCrowdedColumn), -2: D4500 with 4 trays, its top
    // and bottom spaces and skirt 1000, 600 and 4000 mm, -3 to -9: the
    // columns of typedColumns.
    QTest::addColumn<int>("trays");
    QTest::addColumn<QString>("spacing");
    QTest::addColumn<QString>("sheet"); // empty: the choice left open
    // The finding of the check, as a pattern; empty: the column is drawn.
    QTest::addColumn<QString>("finding");
    QTest::addColumn<double>("sheetHeight"); // of the drawn sheet, mm

    // At 1:100 on A3 the 110 mm spacings are 1.1 mm apart: closer than
    // five columns of tray numbers can stand with their leaders apart. A2
    // draws it.
    QTest::newRow("160 trays at 110 mm on A3")
        << -1 << QString() << u"A3"_s
        << uR"(❌1\.【绘图设置】A3图纸上按1:100板号排不开（第[0-9、]+块板(等)?的板号无处可放，图面无法看清），请改用A2图纸\n)"_s
        << 0.0;
    // On A2 at 1:70 the tray numbers stand 1.6 mm apart in columns, the
    // runs' "n×110=total" in rows beyond the chain's line.
    QTest::newRow("160 trays at 110 mm, sheet left open")
        << -1 << QString() << QString() << QString() << 594.0;
    // 4 mm apart at 1:100 on A3: the tray numbers stand in two columns, the
    // diameters out along their lines between them.
    QTest::newRow("60 trays, sheet left open") << 60 << u"400"_s << QString() << QString() << 420.0;
    // 1.5 mm apart at 1:100 on A2, a manhole every seven trays: the chain's
    // texts and the manholes' tags find their places on A2, the smallest
    // sheet its height fits.
    QTest::newRow("173 trays at 150 mm, sheet left open")
        << 173 << u"150"_s << QString() << QString() << 594.0;
    // 4.5 mm apart at 1:100 on A1: the manholes' diameters out along their
    // lines between the tray numbers, the column's across the skirt's foot.
    QTest::newRow("120 trays at 450 mm on A1") << 120 << u"450"_s << u"A1"_s << QString() << 841.0;
    // D1000 with 145 trays at 300 mm at 1:90 on A1, a manhole every seven
    // trays from the feed: a manhole's tag with no room in the shell stands
    // tied out beyond the chain's line, where a chain text's tie to its span
    // has to pass; the tag moved further along, both stand.
    QTest::newRow("D1000, 145 trays at 300 mm on A1")
        << -3 << u"300"_s << u"A1"_s << QString() << 841.0;
    QTest::newRow("default form") << 0 << QString() << u"A1"_s << QString() << 841.0;
    // A wide, short column: at the factor its height gives it runs past the
    // A3 frame, at a smaller one it fits, its call-outs inside the frame.
    // The check passes, and so does the drawing after the save dialog.
    QTest::newRow("D4500, 4 trays on A3") << -2 << QString() << u"A3"_s << QString() << 420.0;
    // At 1:45, the first factor at which it stays inside the A3 frame without
    // its labels, tray 2's number finds no place and the labels take the
    // drawing past the frame; the next factor, which the frame asks for in
    // any case, holds both.
    QTest::newRow("D2600, 11 trays on A3") << -4 << u"250"_s << u"A3"_s << QString() << 420.0;
    // 2.1 mm apart at 1:70 on A3: tray 40's number, a run's "12×150=1800" and
    // a manhole's diameter take one another's places round after round, which
    // spend the search's budget; the last look has a share of its own and
    // places all three.
    QTest::newRow("D3000, 72 trays at 150 mm on A3")
        << -5 << u"150"_s << u"A3"_s << QString() << 420.0;
    // 1.9 mm apart at 1:80 on A2, a manhole every seven trays from the feed:
    // the rounds leave the numbers of five trays beside manholes crowded,
    // which the last look places.
    QTest::newRow("D4000, 138 trays at 150 mm on A2")
        << -6 << u"150"_s << u"A2"_s << QString() << 594.0;
    // 2.5 mm apart at 1:100 on A1, a manhole every seven trays from the
    // feed: the first pass takes more than an eighth of the search's
    // budget, and every second round after it places again only the labels
    // round those left crowded. Whole passes again spent the budget in three
    // rounds, the runs' "6×250=1500" left crowded, and the sheet was
    // refused.
    QTest::newRow("D600, 184 trays at 250 mm on A1")
        << -7 << u"250"_s << u"A1"_s << QString() << 841.0;
    // 3 mm apart at 1:100 on A1, twenty manholes: the first search leaves a
    // "300" of the chain crowded, and the sheet is laid out again with more
    // rows beyond the chain's line. Begun afresh, that search and those
    // after it left the "300" crowded as well, and the sheet was refused;
    // begun in the order the first came to, it places every label.
    QTest::newRow("D1800, 159 trays at 300 mm on A1")
        << -8 << u"300"_s << u"A1"_s << QString() << 841.0;
    // 1.7 mm apart at 1:90 on A2, a manhole every seven trays from the feed
    // near the bottom: the chain's "6×150=900" and "650" stand in rows
    // beyond its line. With their places half a millimetre apart however
    // far along the rows, some two thousand to a text, the search spent its
    // budget down those lists and left two of them and a tag crowded, and
    // the sheet was refused.
    QTest::newRow("D2400, 147 trays at 150 mm on A2")
        << -9 << u"150"_s << u"A2"_s << QString() << 594.0;
    // 1.5 mm apart at 1:100 on A3, two manholes: the tray numbers' run
    // beside the shell, in the columns its leaders want, reaches past the
    // frame on the left; laid out again in fewer, it stands on A3. Before,
    // the check refused the sheet for the numbers of every fifth tray.
    QTest::newRow("D1600, 154 trays at 150 mm on A3")
        << -10 << u"150"_s << u"A3"_s << QString() << 420.0;
}

// Whether the tray numbers can be read on the sheet is asked of the
// drawing's own layout when the check's rules pass: a sheet that cannot
// show them is a finding of the check, before any save dialog; a sheet left
// open is the one the drawing takes.
void TestJobPage::sheetAskedOfTheLayout()
{
    QFETCH(int, trays);
    QFETCH(QString, spacing);
    QFETCH(QString, sheet);
    QFETCH(QString, finding);
    QFETCH(double, sheetHeight);
    Ui::MAIN_DRAW &ui = m_page->ui();
    const auto typed = std::find_if(std::begin(typedColumns), std::end(typedColumns),
                                    [&](const TypedColumn &c) { return c.row == trays; });
    if (trays > 0) {
        fillTrayColumn(ui, trays, spacing);
    } else if (typed != std::end(typedColumns)) {
        fillTypedColumn(ui, *typed, spacing);
    } else if (trays == -1) {
        kolmira::test::fillCrowdedColumn(ui);
    } else if (trays == -2) {
        ui.comboBox_D->setCurrentText(u"4500"_s);
        ui.spinBox_NP->setValue(4);
        ui.spinBox_NF->setValue(2);
        ui.spinBox_NR->setValue(1);
        ui.lineEdit_RK_FBU->setText(u"2"_s);
        ui.lineEdit_HD->setText(u"1000"_s);
        ui.lineEdit_HB->setText(u"600"_s);
        ui.lineEdit_H2->setText(u"4000"_s);
    }
    // The sheet box offers no empty entry: none selected is the choice left open.
    if (sheet.isEmpty())
        ui.comboBox_sheetsize->setCurrentIndex(-1);
    else
        ui.comboBox_sheetsize->setCurrentText(sheet);
    QCOMPARE(ui.comboBox_sheetsize->currentText(), sheet);

    if (!finding.isEmpty()) {
        const QRegularExpression found(finding);
        QVERIFY(found.isValid());
        ui.pushButton_check->click();
        QCoreApplication::processEvents();
        QVERIFY2(found.match(board(ui)).hasMatch(), qPrintable(board(ui)));
        QVERIFY(allEnabled(actionControls(ui)));

        QVERIFY(refusedInTheHandler());
        const QString text = board(ui);
        QVERIFY2(found.match(text).hasMatch(), qPrintable(text));
        QVERIFY2(text.endsWith(u"......❌数据检查不通过，不可以绘制......"_s), qPrintable(text));
        QVERIFY(!text.contains(kolmira::board::drawingStartLine()));
        QCOMPARE(m_dialogs, 0);
        QVERIFY(allEnabled(actionControls(ui)));
        QVERIFY(!QFile::exists(m_dialogAnswer));
        QVERIFY(m_jobs->lastSavedPath().isEmpty());
        return;
    }
    // "绘制cad" right after "检查数据" checks the same form without laying it
    // out again.
    ui.pushButton_check->click();
    QCoreApplication::processEvents();
    const qsizetype laidOut = conditionLayoutsMade();
    QVERIFY2(draw(), qPrintable(board(ui)));
    QCOMPARE(conditionLayoutsMade(), laidOut);
    QCOMPARE(m_dialogs, 1);
    QVERIFY2(endsWithStamped(board(ui), u"\n......✅绘制完成......"_s), qPrintable(board(ui)));
    const DrawingCensus c = census(m_dialogAnswer);
    cad::Extents frame;
    for (cad::Entity *e : c.doc->modelSpace().entities())
        if (e->layer() == u"图框")
            frame.add(e->extents());
    QVERIFY(!frame.isEmpty());
    QCOMPARE(std::round(frame.height()), sheetHeight);
}

// A request whose values cannot be read ends before a job exists, says why
// and leaves the page idle.
void TestJobPage::formThatCannotBeRead()
{
    Ui::MAIN_DRAW &ui = m_page->ui();
    // The check passes on "1e3" as a number; the pipe fields are all that
    // matter here, so break the reading behind the check's back.
    m_page->hooks().dialogs.saveFile = [this, &ui](QWidget *, const QString &, const QString &,
                                                   const QString &) {
        ui.lineEdit_HT_1->setText(u"abc"_s);
        return m_dialogAnswer;
    };
    QSignalSpy finished(m_jobs.data(), &ConditionJobs::drawingFinished);
    ui.pushButton_draw->click();
    QCoreApplication::processEvents();
    QVERIFY(!m_jobs->cad_thread.job());
    QVERIFY2(board(ui).contains(u"......❌绘制失败：板间距HT1“abc”不是数字......"_s),
             qPrintable(board(ui)));
    QVERIFY(allEnabled(actionControls(ui)));
    QCOMPARE(finished.size(), 0);
}

void TestJobPage::viewBeforeAnyDrawing()
{
    Ui::MAIN_DRAW &ui = m_page->ui();
    QVERIFY(!view());
    const QString text = board(ui);
    QVERIFY2(text.contains(u"\n......⏳正在打开绘图结果(请勿进行其他操作)......"_s),
             qPrintable(text));
    QVERIFY2(endsWithStamped(text, u"\n......❌打开失败:未找到该文件......"_s), qPrintable(text));
    // The board was replaced by the start line: nothing before it remains.
    QCOMPARE(text.count(u'\n'), 3);
    QVERIFY(m_shown.isEmpty());
    QVERIFY(allEnabled(actionControls(ui)));
}

void TestJobPage::viewShowsLastSavedDrawing()
{
    Ui::MAIN_DRAW &ui = m_page->ui();
    QVERIFY(draw());
    const QString saved = m_jobs->lastSavedPath();

    // A cancelled dialog forgets the chosen path, not the saved drawing.
    m_dialogAnswer.clear();
    QVERIFY(refusedInTheHandler());
    QVERIFY(ui.plainTextEdit_messageboard->toPlainText().contains(u"取消绘制"_s));
    QVERIFY(allEnabled(actionControls(ui)));

    QVERIFY(view());
    QCOMPARE(m_shown, QStringList{saved});
    QVERIFY(endsWithStamped(board(ui), u"\n......✅打开成功......"_s));
    QVERIFY(allEnabled(actionControls(ui)));
    QVERIFY(m_jobs->viewerWindow());

    // The saved drawing removed: no file.
    QVERIFY(QFile::remove(saved));
    QVERIFY(!view());
    QVERIFY(endsWithStamped(board(ui), u"\n......❌打开失败:未找到该文件......"_s));
    QCOMPARE(m_shown.size(), 1);
}

void TestJobPage::viewUnreadableDrawing()
{
    Ui::MAIN_DRAW &ui = m_page->ui();
    QVERIFY(draw());
    QFile file(m_jobs->lastSavedPath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nnot a number\n");
    file.close();
    QVERIFY(!view());
    QVERIFY(endsWithStamped(
        board(ui),
        u"\n......❌打开失败:可能有其他操作或文件不存在，请稍后或重启应用后再次绘制......"_s));
    QVERIFY(m_shown.isEmpty());
    QVERIFY(allEnabled(actionControls(ui)));
}

// The program's own viewer: a top-level window with the file's name.
void TestJobPage::standardViewer()
{
    QVERIFY(draw());
    m_jobs->setDrawingViewer(kolmira::ui::standardDrawingViewer());
    QVERIFY(view());
    QPointer<QWidget> window = m_jobs->viewerWindow();
    QVERIFY(window);
    QVERIFY(window->isWindow());
    QVERIFY(window->isVisible());
    QVERIFY2(window->windowTitle().contains(u"工艺条件图.dxf"_s), qPrintable(window->windowTitle()));
    window->close();
    QTRY_VERIFY(window.isNull());
}

void TestJobPage::pageHeightIsTheDrawingsHeight_data()
{
    QTest::addColumn<int>("NF");
    QTest::newRow("feed on tray 1") << 1;
    QTest::newRow("feed on tray 2") << 2;
    QTest::newRow("feed tray with a manhole") << 8;
    QTest::newRow("feed on the last tray") << 20;
}

// "塔总高H", the check and the drawing read the spacings one way: the
// drawing's overall dimension is the page's figure, and its scale is the
// one that figure gives.
void TestJobPage::pageHeightIsTheDrawingsHeight()
{
    QFETCH(int, NF);
    Ui::MAIN_DRAW &ui = m_page->ui();
    ui.checkBox_RKSK_NUMFBU->setChecked(false);
    ui.comboBox_D->setCurrentText(u"1200"_s);
    ui.spinBox_NP->setValue(20);
    ui.spinBox_NF->setValue(NF);
    ui.spinBox_NR->setValue(2);
    ui.comboBox_HF->setCurrentText(u"800"_s);
    ui.comboBox_HR->setCurrentText(u"650"_s);
    ui.lineEdit_RK_FBU->setText(u"8,15"_s);
    QCOMPARE(ui.spinBox_NF->value(), NF);
    QCOMPARE(ui.comboBox_HF->currentText(), u"800"_s);

    const QString shown = ui.lineEdit_H->text();
    bool isNumber = false;
    const double H = shown.toDouble(&isNumber);
    QVERIFY2(isNumber, qPrintable(shown));
    QVERIFY2(draw(), qPrintable(board(ui)));
    QVERIFY2(endsWithStamped(board(ui), u"\n......✅绘制完成......"_s), qPrintable(board(ui)));

    const DrawingCensus c = census(m_folder->path(u"工艺条件图.dxf"_s));
    QVERIFY2(c.dimensionTexts.contains(QString::number(H, 'g', 12)),
             qPrintable(shown + u" / "_s + c.dimensionTexts.join(u' ')));
    const ScaleChoice scale = choose_scfactor(ui.comboBox_sheetsize->currentText(), H);
    QVERIFY(scale.ok());
    QVERIFY2(c.texts.contains(u"1:"_s + QString::number(scale.factor)),
             qPrintable(c.texts.filter(QRegularExpression(u"^1:\\d+$"_s)).join(u' ')));

    // Every opening the nozzle table lists (its symbols are the frame's
    // single-line texts) is drawn and tagged on the column, and every
    // numbered part of the list points at the column: the feed nozzle's
    // "N2", "13" and "14" on every feed tray.
    // Drawn in the view: inside the inner border and off the tables.
    QList<cad::Entity *> frame;
    for (cad::Entity *e : c.doc->modelSpace().entities())
        if (e->layer() == u"图框" || e->as<cad::Text>())
            frame << e;
    const SheetAreas areas = sheetAreas(frame, ui.comboBox_sheetsize->currentText());
    QStringList tableTags;
    QStringList drawnTags;
    static const QRegularExpression tag(u"^[NTL]\\d$"_s);
    for (cad::Entity *e : c.doc->modelSpace().entities()) {
        const bool inTable = e->as<cad::Text>();
        if (!inTable && !e->as<cad::MText>())
            continue;
        if (!tag.match(e->textString()).hasMatch())
            continue;
        if (inTable) {
            tableTags << e->textString();
        } else {
            QVERIFY2(insideDrawingArea(e->extents(), areas, 0.0), qPrintable(e->textString()));
            drawnTags << e->textString();
        }
    }
    tableTags.sort();
    QCOMPARE(tableTags,
             (QStringList{u"L1"_s, u"N1"_s, u"N2"_s, u"N3"_s, u"N4"_s, u"N5"_s, u"T1"_s, u"T2"_s}));
    drawnTags.sort();
    QCOMPARE(drawnTags, tableTags);
    QStringList parts;
    for (int n = 1; n <= 16; ++n)
        parts << QString::number(n);
    QCOMPARE(c.calloutTexts, parts);
}

// The drawing the page saves as the independent reader (ezdxf) reads it.
class TestJobPageReaders : public ConditionPageFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { setUpPage(); }
    void cleanup() { tearDownPage(); }
    void drawEndToEndReadByEzdxf();
};

void TestJobPageReaders::initTestCase()
{
    kolmira::log::setConsoleEnabled(false);
    QVERIFY2(QFile::exists(runTemplate()), qPrintable(u"template missing: "_s + runTemplate()));
    if (!ezdxfAvailable())
        QSKIP("python3-ezdxf is not installed");
}

// The filled form drawn end to end: its file passes the audit, and no line
// runs through a dimension's text or a tray number by ezdxf's boxes.
void TestJobPageReaders::drawEndToEndReadByEzdxf()
{
    QVERIFY2(draw(), qPrintable(board(m_page->ui())));
    const QString out = m_folder->path(u"工艺条件图.dxf"_s);
    QCOMPARE(m_jobs->lastSavedPath(), out);
    QCOMPARE(auditProblems(out), QString());
    const QString through = kolmira::test::ezdxfLinesThroughFigures(out);
    QVERIFY2(through.isEmpty(), qPrintable(u"\n"_s + through));
}

KOLMIRA_TEST_MAIN_WITH_READERS(QApplication, TestJobPage, TestJobPageReaders)
#include "tst_job_page.moc"
