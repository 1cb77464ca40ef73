// SPDX-License-Identifier: GPL-3.0-or-later
// The tray drawing as a user asks for it: the form filled, "绘制cad" pressed,
// the save dialog answered, the job run, the outcome and the number of holes
// on the page, the page busy from the click to the job's end, the ways a
// request ends without a drawing, and "查看结果" showing the last drawing saved.
#include "tray/traytestsupport.h"

#include "support/boardtext.h"
#include "support/dimensionheights.h"
#include "support/heldfile.h"
#include "support/pressandwait.h"
#include "support/trayform.h"
#include "support/widgetstates.h"

#include "tray/job/tbcadthread.h"
#include "tray/job/traydrawing.h"
#include "tray/job/trayjobs.h"
#include "tray/page/drawrequest.h"
#include "tray/page/pagefactory.h"
#include "tray/page/tbmainwindow.h"

#include "condition/job/conditionjobs.h"

#include "common/log.h"
#include "common/messageboard.h"

#include "UI/main_draw_tb_form.h"
#include "UI/savefolders.h"

#include <QFileInfo>
#include <QPointer>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <stdexcept>

using namespace kolmira::tray;
using namespace kolmira::test;
using namespace Qt::StringLiterals;
namespace cad = kolmira::cad;

Q_DECLARE_METATYPE(kolmira::test::TrayFormEntries)

namespace {

QString board(Ui::MAIN_DRAW_TB &ui)
{
    return ui.tb_plainTextEdit_messageboard->toPlainText();
}

// The 4-piece tray of the walk-through: D 2000 on A2, staggered, no hole on
// the centre.
TrayFormEntries fourPieceEntries()
{
    TrayFormEntries e;
    e.sheet = u"A2"_s;
    e.D = u"2000"_s;
    e.pieces = u"4"_s;
    e.arrangement = u"正三角叉排"_s;
    e.holeCat = u"B"_s;
    e.Wd = u"300"_s;
    e.Wc = u"60"_s;
    e.Ws = u"80"_s;
    e.d0 = u"6"_s;
    e.t = u"18"_s;
    return e;
}

// What the tray of the entries gives when drawn by the job directly.
TrayDrawOutcome drawnDirectly(const TrayFormEntries &e, const QString &out)
{
    TabanConf taban{e.D.toDouble(),  e.Wc.toDouble(), e.Wd.toDouble(),
                    e.Ws.toDouble(), e.Ws.toDouble(), e.pieces == u"整块式" ? 1 : e.pieces.toInt()};
    return drawTrayLayout(taban,
                          traytest::holesOf(e.arrangement, e.d0.toDouble(), e.t.toDouble(),
                                            e.tPrime.toDouble(), e.hPrime.toDouble(), e.holeCat),
                          e.sheet, {0, 0, 0}, trayTemplatePath(), out);
}

// Calls a function for each paint event of the widgets it watches.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(std::function<void()> onPaint)
        : m_onPaint(std::move(onPaint))
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            m_onPaint();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onPaint;
};

} // namespace

class TestTrayDrawPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void drawEndToEnd_data();
    void drawEndToEnd();
    void noHolePlaced();
    void busyFromTheClick();
    void pageRepaintedBeforeTheJob();
    void requestWithoutJob_data();
    void requestWithoutJob();
    void requestErrors_data();
    void requestErrors();
    void failures_data();
    void failures();

    void nextDialogBesideTheDrawing();
    void viewBeforeAnyDrawing();
    void viewAfterCancelledDialog();
    void viewDirectory();
    void doubleClick_data();
    void doubleClick();
    void standardViewer();

private:
    bool draw(int msecs = 60000);
    bool view(int msecs = 60000);

    std::unique_ptr<ScratchRunFolder> m_folder;
    std::unique_ptr<tbMainWindow> m_page;
    QPointer<TrayJobs> m_jobs;
    QString m_dialogAnswer;
    QStringList m_dialogs;                // "caption|name|filter" of each dialog shown
    QWidget *m_dialogParent = nullptr;    // the parent of the last one
    std::function<void()> m_duringDialog; // what the user does while it is open
    QStringList m_shown;                  // paths the viewer was asked to show
};

void TestTrayDrawPage::initTestCase()
{
    kolmira::log::setConsoleEnabled(false);
    QVERIFY2(QFile::exists(runTemplate(u"c-tb.dxf"_s)),
             qPrintable(u"template missing: "_s + runTemplate(u"c-tb.dxf"_s)));
}

void TestTrayDrawPage::init()
{
    m_folder = std::make_unique<ScratchRunFolder>();
    // The page as the shell makes it: ready, with its jobs installed.
    kolmira::ui::PageResult made = makeTrayPage({});
    QVERIFY2(made.page, qPrintable(made.error));
    m_page.reset(dynamic_cast<tbMainWindow *>(made.page.release()));
    QVERIFY(m_page && m_page->isReady());
    m_jobs = m_page->findChild<TrayJobs *>();
    QVERIFY(m_jobs);
    QCOMPARE(installTrayJobs(*m_page), m_jobs.data());
    m_dialogAnswer = m_folder->path(u"塔板布置图.dxf"_s);
    m_dialogs.clear();
    m_dialogParent = nullptr;
    m_duringDialog = nullptr;
    m_page->hooks().dialogs.saveFile = [this](QWidget *parent, const QString &caption,
                                              const QString &name, const QString &filter) {
        m_dialogs << caption + u'|' + name + u'|' + filter;
        m_dialogParent = parent;
        if (m_duringDialog)
            m_duringDialog();
        return m_dialogAnswer;
    };
    m_shown.clear();
    m_jobs->setDrawingViewer(
        [this](std::unique_ptr<cad::Document>, const QString &path) -> QWidget * {
            m_shown << path;
            auto *w = new QWidget;
            w->setAttribute(Qt::WA_DeleteOnClose);
            return w;
        });
    fillTrayForm(m_page->ui(), startFormEntries());
}

void TestTrayDrawPage::cleanup()
{
    // Jobs still running end before the page goes.
    m_page->state().tb_cad_thread.wait(60000);
    m_page->state().opendrawpic.wait(60000);
    m_page.reset();
    m_folder.reset();
}

// A drawing written into the user's own folder: the next dialog opens there;
// one that could not be written leaves it there.
void TestTrayDrawPage::nextDialogBesideTheDrawing()
{
    using kolmira::ui::SaveDialogKind;
    QTemporaryDir own;
    QVERIFY(own.isValid());
    m_dialogAnswer = QDir(own.path()).filePath(u"塔A.dxf"_s);
    QVERIFY2(draw(), qPrintable(board(m_page->ui())));
    QVERIFY(QFile::exists(m_dialogAnswer));
    const QString beside = QDir(own.path()).filePath(u"塔板布置图.dxf"_s);
    QCOMPARE(kolmira::ui::saveDialogStartPath(SaveDialogKind::TrayDrawing, u"塔板布置图.dxf"_s),
             beside);

    m_dialogAnswer = QDir(own.path()).filePath(u"no such folder/塔B.dxf"_s);
    m_page->ui().tb_pushButton_draw->click();
    QTRY_VERIFY_WITH_TIMEOUT(board(m_page->ui()).contains(u"失败"_s), 60000);
    QVERIFY(m_page->state().tb_cad_thread.wait(60000));
    QTRY_VERIFY(allEnabled(actionControls(m_page->ui())));
    m_dialogAnswer.clear();
    m_page->ui().tb_pushButton_draw->click();
    QCOMPARE(m_dialogs.last(), u"选择文件保存位置|"_s + beside + u"|图形文件 (*.dxf)"_s);
}

bool TestTrayDrawPage::draw(int msecs)
{
    return pressAndWait(m_page->ui().tb_pushButton_draw, m_jobs.data(), &TrayJobs::drawingFinished,
                        msecs);
}

bool TestTrayDrawPage::view(int msecs)
{
    return pressAndWait(m_page->ui().tb_pushButton_opendrawpic, m_jobs.data(),
                        &TrayJobs::openingFinished, msecs);
}

void TestTrayDrawPage::drawEndToEnd_data()
{
    QTest::addColumn<TrayFormEntries>("entries");
    QTest::addColumn<int>("SCfactor");
    QTest::addColumn<QStringList>("dimensions"); // chord, D, Wd, Ws, Ws', Wc
    QTest::addColumn<int>("joints");
    QTest::addColumn<QString>("artifact");

    QTest::newRow("start form, A4")
        << startFormEntries() << 8
        << QStringList{u"714.1"_s, u"1000"_s, u"150"_s, u"70"_s, u"70"_s, u"50"_s} << 0
        << u"塔板布置图"_s;
    QTest::newRow("D 2000 in 4 pieces, A2")
        << fourPieceEntries() << 8
        << QStringList{u"1428.3"_s, u"2000"_s, u"300"_s, u"80"_s, u"80"_s, u"60"_s} << 6
        << QString();
}

// One request from the click to the saved drawing: the dialog, the board
// line by line, the holes in the field, and the drawing read back.
void TestTrayDrawPage::drawEndToEnd()
{
    QFETCH(TrayFormEntries, entries);
    QFETCH(int, SCfactor);
    QFETCH(QStringList, dimensions);
    QFETCH(int, joints);
    QFETCH(QString, artifact);
    Ui::MAIN_DRAW_TB &ui = m_page->ui();
    fillTrayForm(ui, entries);
    const QByteArray templateBefore = traytest::fileHash(trayTemplatePath());
    const QString start = kolmira::ui::saveDialogStartPath(kolmira::ui::SaveDialogKind::TrayDrawing,
                                                           u"塔板布置图.dxf"_s);
    QVERIFY(QFileInfo(start).isAbsolute());

    QVERIFY2(draw(), qPrintable(board(ui)));
    QCOMPARE(m_dialogs, QStringList{u"选择文件保存位置|"_s + start + u"|图形文件 (*.dxf)"_s});
    QCOMPARE(m_dialogParent, ui.centralwidget->window());
    QVERIFY(allEnabled(actionControls(ui)));

    const QString holes = ui.tb_lineEdit_real_holes->text();
    bool isCount = false;
    const int count = holes.toInt(&isCount);
    QVERIFY2(isCount && count > 0 && holes == QString::number(count), qPrintable(holes));
    QCOMPARE(withTimesMarked(board(ui)),
             u"<time>\n......ℹ️选择保存位置......\n\n......✅选择完成......\n"
             "<time>\n......✅数据检查通过，正在绘制塔板布置图（请勿进行其他操作）......\n"
             "\n......⏳正在绘制......\n\n"
             "<time>\n......✅绘制完成，实际孔数为"_s
                 + holes + u"个......"_s);

    const QString out = m_folder->path(u"塔板布置图.dxf"_s);
    QCOMPARE(m_page->state().taban_path, out);
    QCOMPARE(m_jobs->lastSavedPath(), out);
    // The drawing went into the program's working folder, which the next
    // dialog does not offer: it opens where this one did.
    QCOMPARE(kolmira::ui::saveDialogStartPath(kolmira::ui::SaveDialogKind::TrayDrawing,
                                              u"塔板布置图.dxf"_s),
             start);
    QCOMPARE(traytest::fileHash(trayTemplatePath()), templateBefore);
    const DrawingCensus c = census(out);
    const QString problems = traytest::trayLayoutProblems(c, {dimensions, joints, SCfactor, count,
                                                              entries.D.toDouble(),
                                                              entries.d0.toDouble()});
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    const QStringList heights = kolmira::test::dimensionHeightFindings(c.doc->modelSpace());
    QVERIFY2(heights.isEmpty(), qPrintable(heights.join(u'\n')));

    if (!artifact.isEmpty())
        QVERIFY(traytest::keepDrawing(out, *c.doc, artifact));
}

// A tray whose perforated area holds no hole is still a drawing; the page
// says so below the count.
void TestTrayDrawPage::noHolePlaced()
{
    Ui::MAIN_DRAW_TB &ui = m_page->ui();
    // The centre strip of a 4-piece tray and the dead zone take every
    // position, yet every rule of the check is met.
    TrayFormEntries e = startFormEntries();
    e.pieces = u"4"_s;
    e.Wc = u"490"_s;
    e.Wd = u"420"_s;
    e.Ws = u"75"_s;
    e.t = u"6"_s;
    fillTrayForm(ui, e);
    QVERIFY2(draw(), qPrintable(board(ui)));
    QCOMPARE(ui.tb_lineEdit_real_holes->text(), u"0"_s);
    QVERIFY2(withTimesMarked(board(ui)).endsWith(
                 u"\n<time>\n......✅绘制完成，实际孔数为0个......"
                 "\n\n......⚠️未能布置任何孔，请检查开孔区尺寸......"_s),
             qPrintable(board(ui)));
    QCOMPARE(m_jobs->lastSavedPath(), m_dialogAnswer);
    QCOMPARE(census(m_dialogAnswer).circles, 1);
    QVERIFY(allEnabled(actionControls(ui)));
}

// The save dialog closes over the page; the page is painted again, with the
// pass line on its board, before the drawing job is started.
void TestTrayDrawPage::pageRepaintedBeforeTheJob()
{
    Ui::MAIN_DRAW_TB &ui = m_page->ui();
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    bool dialogClosed = false;
    bool paintedBeforeJob = false;
    PaintWatch watch([&] {
        // Before the job: no job held, and the board without its start line.
        if (dialogClosed && !m_page->state().tb_cad_thread.job()
            && board(ui).contains(drawingPassLine())
            && !board(ui).contains(kolmira::board::drawingStartLine()))
            paintedBeforeJob = true;
    });
    ui.tb_plainTextEdit_messageboard->viewport()->installEventFilter(&watch);
    ui.tb_tabWidget->installEventFilter(&watch);
    m_duringDialog = [&] { dialogClosed = true; };
    QVERIFY2(draw(), qPrintable(board(ui)));
    QVERIFY(paintedBeforeJob);
}

// From the click to the job's end the action controls stay disabled; a
// request that comes all the same neither asks for a path nor starts a job,
// and edits of the form do not reach the running job.
void TestTrayDrawPage::busyFromTheClick()
{
    Ui::MAIN_DRAW_TB &ui = m_page->ui();
    const TrayDrawOutcome expected = drawnDirectly(startFormEntries(),
                                                   m_folder->path(u"direct.dxf"_s));
    QVERIFY(expected.saved);
    HeldFile held(trayTemplatePath());
    QVERIFY(held.made());

    QSignalSpy finished(m_jobs.data(), &TrayJobs::drawingFinished);
    bool busyInDialog = false;
    m_duringDialog = [&] { busyInDialog = noneEnabled(actionControls(ui)); };
    ui.tb_pushButton_draw->click();
    QVERIFY(busyInDialog);
    QVERIFY(m_page->state().tb_cad_thread.isRunning());
    QVERIFY(noneEnabled(actionControls(ui)));
    QTRY_VERIFY(board(ui).endsWith(kolmira::board::drawingStartLine()));
    QVERIFY(noneEnabled(actionControls(ui)));

    // The user edits while the job runs.
    ui.tb_lineEdit_hole_d0->setText(u"8"_s);
    ui.tb_lineEdit_hole_dstnce->setText(u"30"_s);
    QPointer<QThread> running = m_page->state().tb_cad_thread.job();
    m_dialogAnswer = m_folder->path(u"other.dxf"_s);
    m_page->hooks().tb_pushbutton_draw_on_clicked();
    QCOMPARE(m_dialogs.size(), 1);
    QCOMPARE(m_page->state().taban_path, m_folder->path(u"塔板布置图.dxf"_s));
    QCOMPARE(m_page->state().tb_cad_thread.job(), running.data());
    QVERIFY(endsWithStamped(board(ui), stillDrawingLine()));
    QVERIFY(noneEnabled(actionControls(ui)));

    QVERIFY(held.release());
    QVERIFY(finished.wait(60000));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toBool(), true);
    QVERIFY(allEnabled(actionControls(ui)));
    QCOMPARE(ui.tb_lineEdit_real_holes->text(), QString::number(expected.holes_total));
    QCOMPARE(census(m_folder->path(u"塔板布置图.dxf"_s)).circles, expected.holes_total + 1);
    // The finished job is released.
    QTRY_VERIFY(running.isNull());
}

void TestTrayDrawPage::requestWithoutJob_data()
{
    QTest::addColumn<bool>("dataRight");
    QTest::addColumn<QString>("expectedBoard"); // its end, with the times marked
    QTest::newRow("data not right")
        << false << u"<time>\n......❌数据检查不通过，不可以绘制......"_s;
    QTest::newRow("dialog cancelled")
        << true
        << u"<time>\n......ℹ️选择保存位置......\n\n......ℹ️取消选择保存位置......\n\n......ℹ️取消绘制......"_s;
}

// A refused check or a cancelled dialog ends the request at once: no job,
// the page idle. A cancelled dialog forgets the path chosen before; a
// refused check never shows the dialog and leaves the path.
void TestTrayDrawPage::requestWithoutJob()
{
    QFETCH(bool, dataRight);
    QFETCH(QString, expectedBoard);
    Ui::MAIN_DRAW_TB &ui = m_page->ui();
    m_page->state().taban_path = m_folder->path(u"earlier.dxf"_s);
    if (dataRight)
        m_dialogAnswer.clear();
    else
        ui.tb_lineEdit_Wc->clear();

    ui.tb_pushButton_draw->click();
    const QString text = withTimesMarked(board(ui));
    QVERIFY2(text.endsWith(expectedBoard), qPrintable(text));
    if (dataRight)
        QCOMPARE(text, expectedBoard);
    else
        QVERIFY(text.contains(u"【无效区】"_s));
    QCOMPARE(m_dialogs.size(), dataRight ? 1 : 0);
    QCOMPARE(m_page->state().taban_path, dataRight ? QString() : m_folder->path(u"earlier.dxf"_s));
    QCOMPARE(m_page->state().tb_is_data_right, dataRight);
    QVERIFY(!m_page->state().tb_cad_thread.job());
    QVERIFY(allEnabled(actionControls(ui)));
}

void TestTrayDrawPage::requestErrors_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("logged");
    QTest::newRow("a field the job cannot read")
        << u"field"_s << u"abc"_s << u"塔板布置图：读取绘图参数出错: "_s;
    QTest::newRow("an error in the request")
        << u"throw"_s << u"boom"_s << u"塔板布置图：绘制请求出错: "_s;
}

// What neither the check nor the dialog foresees ends the request before a
// job exists: the reason on the board and in the log, the page idle.
void TestTrayDrawPage::requestErrors()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QFETCH(QString, logged);
    Ui::MAIN_DRAW_TB &ui = m_page->ui();
    kolmira::log::resetForTests();
    QVERIFY(kolmira::log::setup_logging(m_folder->path(u"Log"_s)).fileOpen);
    // The check has passed on the form; the field is changed behind its back.
    m_duringDialog = [&] {
        if (kind == u"field")
            ui.tb_lineEdit_Wd->setText(u"abc"_s);
        else
            throw std::runtime_error("boom");
    };
    QSignalSpy finished(m_jobs.data(), &TrayJobs::drawingFinished);
    ui.tb_pushButton_draw->click();
    QCoreApplication::processEvents();
    kolmira::log::resetForTests();

    QVERIFY(!m_page->state().tb_cad_thread.job());
    QCOMPARE(finished.size(), 0);
    QVERIFY2(failureReasonAtEnd(board(ui)).contains(reason), qPrintable(board(ui)));
    QVERIFY(allEnabled(actionControls(ui)));
    QFile log(m_folder->path(u"Log/dcmain.log"_s));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString records = QString::fromUtf8(log.readAll());
    QVERIFY2(records.contains(u" - module_tb - ERROR - "_s + logged), qPrintable(records));
    QVERIFY2(records.contains(reason), qPrintable(records));
}

void TestTrayDrawPage::failures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reasonHolds");
    QTest::newRow("missing template") << u"no template"_s << u"c-tb.dxf"_s;
    QTest::newRow("template without tb1-8") << u"no style"_s << u"tb1-8"_s;
    QTest::newRow("unwritable path") << u"unwritable"_s << u"nowhere"_s;
    QTest::newRow("output is the template") << u"template output"_s << u"模板"_s;
    QTest::newRow("geometry the check refuses") << u"geometry"_s << u"安定区"_s;
}

// Each failure ends with the time and its reason on the board and the
// controls enabled; an older file at the path stays as it was, the count
// of the last drawing stays in its field, and "查看结果" still shows that
// drawing.
void TestTrayDrawPage::failures()
{
    QFETCH(QString, kind);
    QFETCH(QString, reasonHolds);
    Ui::MAIN_DRAW_TB &ui = m_page->ui();

    QVERIFY(draw());
    const QString before = m_jobs->lastSavedPath();
    const QString count = ui.tb_lineEdit_real_holes->text();
    QVERIFY(!before.isEmpty() && !count.isEmpty());

    const QString templatePath = trayTemplatePath();
    m_dialogAnswer = m_folder->path(u"second.dxf"_s);
    if (kind == u"no template")
        QVERIFY(QFile::remove(templatePath));
    else if (kind == u"no style")
        QVERIFY(traytest::rewriteFile(templatePath, "tb1-8\n", "tb1-9\n"));
    else if (kind == u"unwritable")
        m_dialogAnswer = m_folder->path(u"nowhere/塔板布置图.dxf"_s);
    else if (kind == u"template output")
        m_dialogAnswer = templatePath;
    else if (kind == u"geometry")
        // The check has passed; the calming lines then miss the dead zone.
        m_duringDialog = [&ui] {
            ui.tb_lineEdit_Wc->setText(u"100"_s);
            ui.tb_lineEdit_Wd->setText(u"20"_s);
        };
    if (kind != u"unwritable" && kind != u"template output")
        QVERIFY(traytest::writeFile(m_dialogAnswer, "an older drawing"));
    const QByteArray older = traytest::fileHash(m_dialogAnswer);
    const QByteArray templateBefore = traytest::fileHash(templatePath);

    QVERIFY2(!draw(), qPrintable(board(ui)));
    const QString text = board(ui);
    QVERIFY2(failureReasonAtEnd(text).contains(reasonHolds), qPrintable(text));
    QVERIFY(text.contains(kolmira::board::drawingStartLine()));
    QVERIFY(allEnabled(actionControls(ui)));
    QCOMPARE(ui.tb_lineEdit_real_holes->text(), count);
    QCOMPARE(traytest::fileHash(m_dialogAnswer), older);
    QCOMPARE(traytest::fileHash(templatePath), templateBefore);
    QCOMPARE(m_jobs->lastSavedPath(), before);

    QVERIFY(view());
    QCOMPARE(m_shown, QStringList{before});
}

void TestTrayDrawPage::viewBeforeAnyDrawing()
{
    Ui::MAIN_DRAW_TB &ui = m_page->ui();
    ui.tb_plainTextEdit_messageboard->setPlainText(u"an earlier check"_s);
    QSignalSpy finished(m_jobs.data(), &TrayJobs::openingFinished);
    ui.tb_pushButton_opendrawpic->click();
    // Busy from the click.
    QVERIFY(noneEnabled(actionControls(ui)));
    QVERIFY(finished.wait(30000));
    QCOMPARE(finished.first().first().toBool(), false);
    QCOMPARE(withTimesMarked(board(ui)),
             u"<time>\n......⏳正在打开绘图结果(请勿进行其他操作)......\n"
             "<time>\n......❌打开失败:未找到该文件......"_s);
    QVERIFY(m_shown.isEmpty());
    QVERIFY(allEnabled(actionControls(ui)));
}

// A cancelled dialog forgets the chosen path, not the saved drawing.
void TestTrayDrawPage::viewAfterCancelledDialog()
{
    Ui::MAIN_DRAW_TB &ui = m_page->ui();
    QVERIFY(draw());
    const QString saved = m_jobs->lastSavedPath();
    m_dialogAnswer.clear();
    ui.tb_pushButton_draw->click();
    QVERIFY(board(ui).endsWith(u"取消绘制......"_s));
    QVERIFY(m_page->state().taban_path.isEmpty());

    QVERIFY(view());
    QCOMPARE(m_shown, QStringList{saved});
    QVERIFY(endsWithStamped(board(ui), u"\n......✅打开成功......"_s));
    QVERIFY(m_jobs->viewerWindow());
    QVERIFY(allEnabled(actionControls(ui)));
}

// Only a regular file is a drawing to show.
void TestTrayDrawPage::viewDirectory()
{
    Ui::MAIN_DRAW_TB &ui = m_page->ui();
    QVERIFY(draw());
    const QString saved = m_jobs->lastSavedPath();
    QVERIFY(QFile::remove(saved));
    QVERIFY(QDir().mkdir(saved));
    QVERIFY(!view());
    QVERIFY(endsWithStamped(board(ui), u"\n......❌打开失败:未找到该文件......"_s));
    QVERIFY(m_shown.isEmpty());
    QVERIFY(allEnabled(actionControls(ui)));
}

void TestTrayDrawPage::doubleClick_data()
{
    QTest::addColumn<bool>("drawing");
    QTest::newRow("绘制cad") << true;
    QTest::newRow("查看结果") << false;
}

// A double click as the window system delivers it: the page is busy from
// the first press on, so the second press reaches nothing and one request
// runs.
void TestTrayDrawPage::doubleClick()
{
    QFETCH(bool, drawing);
    Ui::MAIN_DRAW_TB &ui = m_page->ui();
    if (!drawing) {
        QVERIFY(draw());
        m_dialogs.clear();
    }
    QTabWidget shell;
    shell.addTab(m_page->widget(), u"板式塔塔板布置图"_s);
    shell.resize(790, 760);
    shell.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shell));
    ui.tb_tabWidget->setCurrentIndex(0);

    QPushButton *pressed = drawing ? ui.tb_pushButton_draw : ui.tb_pushButton_opendrawpic;
    QVERIFY(pressed->isVisible());
    QSignalSpy clicks(pressed, &QAbstractButton::clicked);
    QSignalSpy finished(m_jobs.data(),
                        drawing ? &TrayJobs::drawingFinished : &TrayJobs::openingFinished);
    QTest::mouseDClick(shell.windowHandle(), Qt::LeftButton, {},
                       pressed->mapTo(&shell, pressed->rect().center()));
    QCOMPARE(clicks.size(), 1);
    QVERIFY(finished.wait(60000));
    QTest::qWait(50);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toBool(), true);
    QCOMPARE(m_dialogs.size(), drawing ? 1 : 0);
    QCOMPARE(m_shown.size(), drawing ? 0 : 1);
    QVERIFY(allEnabled(actionControls(ui)));

    shell.removeTab(0);
    m_page->setCentralWidget(ui.centralwidget);
}

// The program's own viewer: a top-level window named after the file.
void TestTrayDrawPage::standardViewer()
{
    QVERIFY(draw());
    m_jobs->setDrawingViewer(kolmira::ui::standardDrawingViewer());
    QVERIFY(view());
    QPointer<QWidget> window = m_jobs->viewerWindow();
    QVERIFY(window);
    QVERIFY(window->isWindow());
    QVERIFY(window->isVisible());
    QVERIFY2(window->windowTitle().contains(u"塔板布置图.dxf"_s), qPrintable(window->windowTitle()));
    window->close();
    QTRY_VERIFY(window.isNull());
}

QTEST_MAIN(TestTrayDrawPage)
#include "tst_traydrawpage.moc"
