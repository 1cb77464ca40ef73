// SPDX-License-Identifier: GPL-3.0-or-later
// The graphical page: its starting state, the busy switch, its VLE windows,
// the calculation request with the save dialog answered by the test (board
// lines in order, the busy state throughout, cancel, a stepping that cannot
// go on, a job that fails, a PDF that cannot be written), the report, and
// one calculation from the built-in data to the saved drawing, PDF and
// report; in a class of their own, those files read back by independent
// readers.
#include "figpagesupport.h"
#include "figtestsupport.h"

#include "stages/check/figstagelist.h"
#include "stages/page/figpagefactory.h"
#include "stages/page/vleimportwindow.h"
#include "stages/page/vlesystemselectwindow.h"

#include "common/log.h"

#include "support/artifacts.h"
#include "support/boardtext.h"
#include "support/census.h"
#include "support/ezdxf.h"
#include "support/readercases.h"
#include "support/recordingopener.h"
#include "support/scratchfolder.h"

#include "UI/savefolders.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QtTest>

using namespace kolmira::stages;
using namespace kolmira::stages::test;
using kolmira::test::withTimesMarked;
using namespace Qt::StringLiterals;
namespace cad = kolmira::cad;

namespace {

const QString exampleFields = u"0.9|0.1|0.6|0.36|1.5|-0.05"_s;
const QStringList exampleX{u"0.2"_s, u"0.4"_s, u"0.6"_s, u"0.8"_s};
const QStringList exampleY{u"0.4"_s, u"0.62"_s, u"0.78"_s, u"0.9"_s};

// The texts appended one by one, as the board shows them.
QString lines(const QStringList &appended)
{
    return appended.join(u'\n');
}

const QString checkPassed = u"<time>\n......✅数据检查通过......"_s;
const QString chosen = u"\n......ℹ️选择完成......"_s;
const QString cancelled = u"\n......ℹ️取消选择保存位置......"_s;
const QString started = u"<time>\n......ℹ️开始图解，请勿进行其他操作......"_s;

// Presses "开始图解" and waits for the job, when one starts.
bool calculate(AnsweredPage &answered, bool expectJob = true)
{
    QSignalSpy finished(&answered.page, &FigMainWindow::figJobFinished);
    const QThread *before = answered.page.figCADthread().job();
    answered.ui().fig_pushButton_fig_solve->click();
    if (!expectJob)
        return answered.page.figCADthread().job() == before;
    return finished.wait(60000) && answered.page.figCADthread().wait(10000);
}

// The example as a user works it: the built-in benzene-toluene data, typed
// lines, a PDF, the drawing saved as dxf and the report as docx (the first
// two answers); true when the calculation's job ended.
bool calculateExample(AnsweredPage &answered, const QString &dxf, const QString &docx)
{
    FigMainWindow &page = answered.page;
    Ui::fig_stage_ui &ui = answered.ui();
    page.show();
    if (!QTest::qWaitForWindowExposed(&page))
        return false;
    ui.fig_pushButton_choose_crt_vle->click();
    page.vle_system_select_window()->combobox_system->setCurrentText(u"苯甲苯"_s);
    page.vle_system_select_window()->pushbutton_confirm->click();
    const QStringList typed{u"0.95"_s,   u"0.05"_s,   u"0.6667"_s,
                            u"0.3167"_s, u"1.3333"_s, u"-0.0167"_s};
    QLineEdit *edits[] = {ui.fig_lineEdit_XD_LK,       ui.fig_lineEdit_XW_LK,
                          ui.fig_lineEdit_distill_k,   ui.fig_lineEdit_distill_b,
                          ui.fig_lineEdit_stripping_k, ui.fig_lineEdit_stripping_b};
    for (int i = 0; i < 6; ++i)
        QTest::keyClicks(edits[i], typed[i]);
    QTest::mouseClick(ui.fig_checkBox_output_pdf, Qt::LeftButton, {},
                      ui.fig_checkBox_output_pdf->rect().center());
    if (!ui.fig_checkBox_output_pdf->isChecked())
        return false;
    answered.answers << dxf << docx;
    return calculate(answered);
}

} // namespace

class TestFigPage : public QObject
{
    Q_OBJECT

    std::unique_ptr<kolmira::test::ScratchRunFolder> m_folder;
    std::unique_ptr<AnsweredPage> m_page;
    // The busy state at every change of the board.
    QList<int> m_busyAtLines;

    // Presses "开始图解" and waits for the job, when one starts.
    bool calculate(bool expectJob = true) { return ::calculate(*m_page, expectJob); }

    QString path(const QString &name) const { return m_folder->path(name); }

private slots:
    void initTestCase() { kolmira::log::setConsoleEnabled(false); }
    void init()
    {
        m_folder = std::make_unique<kolmira::test::ScratchRunFolder>();
        m_page = std::make_unique<AnsweredPage>();
        m_busyAtLines.clear();
        connect(m_page->ui().fig_plainTextEdit_display, &QPlainTextEdit::textChanged, this,
                [this] { m_busyAtLines << m_page->actionsEnabled(); });
    }
    void cleanup()
    {
        m_page.reset();
        m_folder.reset();
    }

    void startState();
    void factory();
    void busySwitch();
    void vleWindows();

    void jobAnswers();
    void failedCheck();
    void cancelledDialog();
    void calculation();
    void steppingFails();
    void jobFails();
    void pdfFails();
    void secondRequest();

    void reportWithoutResult();
    void report_data();
    void report();

    void endToEnd();
};

void TestFigPage::startState()
{
    FigMainWindow &page = m_page->page;
    QCOMPARE(page.kind(), kolmira::ui::PageKind::Graphical);
    QCOMPARE(page.title(), u"图解求理论板"_s);
    QCOMPARE(page.helpTitle(), u"6图解求理论板"_s);
    QCOMPARE(page.widget(), page.ui().centralwidget);
    QVERIFY(!page.calsloution());
    QVERIFY(!page.docx_path());
    QVERIFY(!page.fig_path());
    QVERIFY(!page.equalibru_data());
    QVERIFY(!page.vle_import_window());
    QVERIFY(!page.vle_system_select_window());
    QCOMPARE(m_page->actionsEnabled(), 1);

    QTableWidget *table = m_page->table();
    QCOMPARE(table->columnCount(), 14);
    for (int c = 0; c < 14; ++c)
        QCOMPARE(table->horizontalHeader()->sectionResizeMode(c), QHeaderView::ResizeToContents);
    QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectItems);
    QVERIFY(table->showGrid());
    QCOMPARE(table->gridStyle(), Qt::SolidLine);
    QVERIFY(table->styleSheet().contains(u"QTableWidget::item:selected {\n"
                                         "                background-color: #e6f3ff;"_s));
    // "VLE" over the corner where the headers meet.
    QLabel *corner = table->findChild<QLabel *>();
    QVERIFY(corner);
    QCOMPARE(corner->text(), u"VLE"_s);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTRY_COMPARE(corner->geometry(), QRect(0, 0, table->verticalHeader()->width(),
                                           table->horizontalHeader()->height()));
    QVERIFY(corner->isVisible());
}

void TestFigPage::factory()
{
    kolmira::ui::PageResult made = makeGraphicalPage(kolmira::ui::PageHost{});
    QVERIFY2(made.page, qPrintable(made.error));
    QCOMPARE(made.page->kind(), kolmira::ui::PageKind::Graphical);
    QVERIFY(made.page->widget()->findChild<QTableWidget *>(u"tableWidget"_s));
}

void TestFigPage::busySwitch()
{
    FigMainWindow &page = m_page->page;
    page.set_btn_is_disable(2);
    QCOMPARE(m_page->actionsEnabled(), 0);
    page.set_btn_is_disable(7);
    // The table, the fields and the board stay usable.
    QVERIFY(m_page->table()->isEnabled());
    QVERIFY(m_page->ui().fig_lineEdit_XD_LK->isEnabled());
    QVERIFY(m_page->ui().fig_lineEdit_stripping_b->isEnabled());
    QVERIFY(m_page->ui().fig_plainTextEdit_display->isEnabled());
    page.set_btn_is_disable(0);
    QCOMPARE(m_page->actionsEnabled(), 1);
    page.set_btn_is_disable(0);
    QCOMPARE(m_page->actionsEnabled(), 1);
}

// Each VLE window is made once, over the page, and shown again.
void TestFigPage::vleWindows()
{
    FigMainWindow &page = m_page->page;
    m_page->ui().fig_pushButton_choose_crt_vle->click();
    VLESystemSelectWindow *select = page.vle_system_select_window();
    QVERIFY(select);
    QCOMPARE(select->parent(), &page);
    QVERIFY(select->isVisible());
    select->combobox_system->setCurrentText(u"苯甲苯"_s);
    select->pushbutton_confirm->click();
    QVERIFY(!select->isVisible());
    QCOMPARE(m_page->table()->item(0, 1)->text(), u"0.0333"_s);
    QCOMPARE(m_page->table()->columnCount(), 20); // 19 points and the empty one
    m_page->ui().fig_pushButton_choose_crt_vle->click();
    QCOMPARE(page.vle_system_select_window(), select);
    QCOMPARE(select->combobox_system->currentText(), u"苯甲苯"_s);
    select->close();

    m_page->ui().fig_pushButton_upld_vle_by_xlsx->click();
    VLEImportWindow *import = page.vle_import_window();
    QVERIFY(import && import->isVisible());
    QCOMPARE(import->parent(), &page);
    import->close();
    m_page->ui().fig_pushButton_upld_vle_by_xlsx->click();
    QCOMPARE(page.vle_import_window(), import);
    import->close();
}

// The answers to the job's signals: the lines, and the end of the busy
// state only with the last signal.
void TestFigPage::jobAnswers()
{
    FigMainWindow &page = m_page->page;
    page.set_btn_is_disable(2);
    page.on_fig_start();
    page.on_pdf_start();
    page.on_pdf_timeout();
    QCOMPARE(m_page->actionsEnabled(), 0);
    page.on_figcad_failed(u"磁盘已满"_s);
    QCOMPARE(m_page->actionsEnabled(), 1);
    QCOMPARE(withTimesMarked(m_page->board()),
             lines(
                 {started, u"\n......ℹ️开始输出PDF，请勿进行其他操作......"_s,
                  u"\n......ℹ️PDF输出超时，可能未成功生成，请稍后再试......"_s,
                  u"......❌图解失败：磁盘已满......"_s}));
    // Without a solution the success answer still ends the busy state.
    page.set_btn_is_disable(2);
    page.on_figcad_success(u"x"_s);
    QCOMPARE(m_page->actionsEnabled(), 1);
    QVERIFY(m_page->board().endsWith(u"\n\n......❌PDF输出失败：x......"_s));
}

// A failing check shows its findings, asks for no path and ends the request.
void TestFigPage::failedCheck()
{
    m_page->fill(u"0.95||0.6|0.36|1.5|-0.05"_s, {}, {});
    QVERIFY(calculate(false));
    QCOMPARE(withTimesMarked(m_page->board()),
             u"<time>\nℹ️数据检查完成，存在以下问题：\n    ❌1.塔底组成xw中含有非数字(或空)\n"
             "    ❌2.VLE数据为空白，请填入\n\n<time>\n......❌数据检查不通过，无法计算......"_s);
    QVERIFY(m_page->calls.isEmpty());
    QVERIFY(!m_page->page.fig_path());
    QVERIFY(!m_page->page.calsloution());
    QVERIFY(!m_page->page.equalibru_data());
    QCOMPARE(m_page->actionsEnabled(), 1);
    QCOMPARE(m_busyAtLines, (QList<int>{0, 0}));
}

void TestFigPage::cancelledDialog()
{
    m_page->fill(exampleFields, exampleX, exampleY);
    QVERIFY(calculate(false));
    QCOMPARE(withTimesMarked(m_page->board()),
             lines({checkPassed, cancelled, u"\n......ℹ️取消绘制......"_s}));
    QCOMPARE(m_page->page.fig_path(), std::optional(QString()));
    QVERIFY(!m_page->page.calsloution());
    QVERIFY(m_page->page.equalibru_data());
    QCOMPARE(m_page->actionsEnabled(), 1);
    QCOMPARE(m_page->calls.size(), 1);
    QCOMPARE(m_page->calls[0].parent, m_page->ui().centralwidget->window());
    QCOMPARE(m_page->calls[0].caption, u"选择文件保存位置"_s);
    QCOMPARE(m_page->calls[0].fileName,
             kolmira::ui::saveDialogStartPath(kolmira::ui::SaveDialogKind::GraphicalDrawing,
                                              u"图解理论板数.dxf"_s));
    QVERIFY(QFileInfo(m_page->calls[0].fileName).isAbsolute());
    QCOMPARE(m_page->calls[0].filter, u"图形文件(*.dxf)"_s);
}

// The lines in order, the page busy from the press to the stage list.
void TestFigPage::calculation()
{
    m_page->fill(exampleFields, exampleX, exampleY);
    m_page->answers << path(u"图解理论板数.dxf"_s);
    QVERIFY(calculate());
    FigCalSolution *s = m_page->page.calsloution();
    QVERIFY(s);
    QCOMPARE(s->distill_stages, 5);
    QCOMPARE(s->strip_stages, 5);
    QCOMPARE(s->distribution, figStageList(s->theoretical_steps, 5));
    QCOMPARE(s->distribution.count(u'\n'), 11);
    QVERIFY(s->distribution.contains(u"理论塔板6(进料板),(x₆,y₆)=(0.4266,0.6412)\n"_s));
    QVERIFY(s->distribution.endsWith(u"再沸器出口,(x₁₁,y₁₁)=(0.0683,0.1366)\n"_s));
    QCOMPARE(withTimesMarked(m_page->board()),
             lines({checkPassed, chosen, started,
                    u"<time>\n......✅图解完成！......\n理论板数(不包括再沸器)：10块,其中精馏段：5块,"
                    "提馏段(包括进料板、不包括再沸器)：5块;进料板在第6块"_s,
                    u"\n塔板分布如下：\n"_s, s->distribution}));
    QCOMPARE(m_busyAtLines, (QList<int>{0, 0, 0, 0, 0, 0}));
    QCOMPARE(m_page->actionsEnabled(), 1);
    QVERIFY(QFile::exists(path(u"图解理论板数.dxf"_s)));
    QVERIFY(!QFile::exists(path(u"图解理论板数.pdf"_s)));
}

// A stripping line below the curve's range near xw: the stepping gives up,
// no job starts, and there is nothing to report.
void TestFigPage::steppingFails()
{
    m_page->fill(u"0.9|0.05|0.6|0.36|2|-0.25"_s, exampleX, exampleY);
    m_page->answers << path(u"a.dxf"_s);
    QVERIFY(calculate(false));
    QCOMPARE(withTimesMarked(m_page->board()),
             lines({checkPassed, chosen,
                    u"\n......❌图解失败：第11块板的操作线y值超出相平衡数据范围......"_s}));
    QCOMPARE(m_page->actionsEnabled(), 1);
    QVERIFY(!QFile::exists(path(u"a.dxf"_s)));
    QVERIFY(m_page->page.calsloution());
    QVERIFY(m_page->page.calsloution()->distribution.isEmpty());
}

void TestFigPage::jobFails()
{
    QVERIFY(QFile::remove(figTemplatePath()));
    m_page->fill(exampleFields, exampleX, exampleY);
    m_page->answers << path(u"a.dxf"_s);
    QVERIFY(calculate());
    QCOMPARE(withTimesMarked(m_page->board()),
             lines({checkPassed, chosen, started,
                    u"......❌图解失败：模板文件不存在: "_s + figTemplatePath() + u"......"_s}));
    QCOMPARE(m_page->actionsEnabled(), 1);
    QVERIFY(m_page->page.calsloution()->distribution.isEmpty());
}

// The PDF that cannot be written is told before the results; the drawing stays.
void TestFigPage::pdfFails()
{
    QVERIFY(QDir().mkdir(path(u"a.pdf"_s)));
    m_page->fill(exampleFields, exampleX, exampleY);
    m_page->ui().fig_checkBox_output_pdf->setChecked(true);
    m_page->answers << path(u"a.dxf"_s);
    QVERIFY(calculate());
    const QString board = withTimesMarked(m_page->board());
    const qsizetype pdfStart = board.indexOf(
        u"\n......ℹ️开始输出PDF，请勿进行其他操作......"_s);
    const qsizetype pdfFailed = board.indexOf(u"\n......❌PDF输出失败："_s);
    const qsizetype done = board.indexOf(u"......✅图解完成！......"_s);
    QVERIFY(board.indexOf(started) < pdfStart);
    QVERIFY(pdfStart > 0 && pdfStart < pdfFailed && pdfFailed < done);
    QVERIFY(QFile::exists(path(u"a.dxf"_s)));
    QVERIFY(QFileInfo(path(u"a.pdf"_s)).isDir());
    QCOMPARE(m_page->actionsEnabled(), 1);
    QVERIFY(!board.contains(u"超时"_s));
}

// A second request asks again with the default name; a cancelled one keeps
// the earlier result, which can still be saved.
void TestFigPage::secondRequest()
{
    kolmira::test::RecordingOpener opener;
    m_page->fill(exampleFields, exampleX, exampleY);
    m_page->answers << path(u"first.dxf"_s);
    QVERIFY(calculate());
    FigCalSolution *first = m_page->page.calsloution();
    QVERIFY(calculate(false)); // cancelled
    QCOMPARE(m_page->calls.size(), 2);
    // The drawing went into the program's working folder, which is never
    // offered: the second dialog opens where the first did.
    QCOMPARE(m_page->calls[1].fileName, m_page->calls[0].fileName);
    QVERIFY(QFileInfo(m_page->calls[1].fileName).isAbsolute());
    QCOMPARE(m_page->page.calsloution(), first);
    m_page->answers << path(u"r.docx"_s);
    m_page->ui().fig_pushButton_savefig_data->click();
    QVERIFY(m_page->board().endsWith(u"\n......ℹ️塔板分布成功保存......"_s));
    QCOMPARE(opener.asked.size(), 1);
}

void TestFigPage::reportWithoutResult()
{
    m_page->answers << path(u"r.docx"_s);
    m_page->ui().fig_pushButton_savefig_data->click();
    QCOMPARE(m_page->board(), lines({chosen, u"\n......ℹ️无计算结果可以保存......"_s}));
    QCOMPARE(m_page->page.docx_path(), std::optional(path(u"r.docx"_s)));
    QVERIFY(!QFile::exists(path(u"r.docx"_s)));
    m_page->ui().fig_pushButton_savefig_data->click(); // cancelled
    QVERIFY(m_page->board().endsWith(u"\n......ℹ️无计算结果可以保存......\n"_s
                                     + cancelled));
    QCOMPARE(m_page->calls.last().caption, u"选择文件保存位置"_s);
    QCOMPARE(m_page->calls.last().fileName,
             kolmira::ui::saveDialogStartPath(kolmira::ui::SaveDialogKind::GraphicalReport,
                                              u"塔板组成分布.docx"_s));
    QVERIFY(QFileInfo(m_page->calls.last().fileName).isAbsolute());
    QCOMPARE(m_page->calls.last().filter, u"WORD文档 (*.docx)"_s);
    QCOMPARE(m_page->actionsEnabled(), 1);
}

void TestFigPage::report_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("written");

    QTest::newRow("saved and opened") << u"塔板组成分布.docx"_s << true
                                      << u"\n......ℹ️塔板分布成功保存......"_s << true;
    QTest::newRow("saved, not opened")
        << u"塔板组成分布.docx"_s << false
        << u"\n......ℹ️塔板分布成功保存，但未能用默认程序打开......"_s
        << true;
    QTest::newRow("folder missing")
        << u"gone/r.docx"_s << true << u"\n......ℹ️保存docx文件时出错: "_s << false;
    QTest::newRow("a folder in the way")
        << u"folder.docx"_s << true << u"\n......ℹ️保存docx文件时出错: "_s << false;
}

void TestFigPage::report()
{
    QFETCH(QString, target);
    QFETCH(bool, opens);
    QFETCH(QString, line);
    QFETCH(bool, written);
    kolmira::test::RecordingOpener opener;
    opener.answer = opens;
    QVERIFY(QDir().mkdir(path(u"folder.docx"_s)));
    m_page->fill(exampleFields, exampleX, exampleY);
    m_page->answers << path(u"a.dxf"_s) << path(target);
    QVERIFY(calculate());
    const QString before = m_page->board();
    m_page->ui().fig_pushButton_savefig_data->click();
    const QString added = m_page->board().mid(before.size());
    QVERIFY2(added.startsWith(u'\n' + chosen + u'\n' + line), qPrintable(added));
    QVERIFY(!m_page->page.docx_path());
    QCOMPARE(QFileInfo(path(target)).isFile(), written);
    QCOMPARE(opener.asked.size(), written ? 1 : 0);
    if (written)
        QCOMPARE(opener.asked[0], QUrl::fromLocalFile(path(target)));
    QVERIFY(QFileInfo(path(u"folder.docx"_s)).isDir());
    QCOMPARE(m_page->actionsEnabled(), 1);
}

// As a user would: the built-in benzene-toluene data, typed lines, a PDF.
void TestFigPage::endToEnd()
{
    kolmira::test::RecordingOpener opener;
    FigMainWindow &page = m_page->page;
    Ui::fig_stage_ui &ui = m_page->ui();
    const QString dxf = path(u"图解理论板数.dxf"_s);
    const QString docx = path(u"塔板组成分布.docx"_s);
    QVERIFY(calculateExample(*m_page, dxf, docx));

    const FigCalSolution *s = page.calsloution();
    QVERIFY(s && !s->distribution.isEmpty());
    const QString board = m_page->board();
    QVERIFY(board.contains(u"\n......ℹ️开始输出PDF，请勿进行其他操作......"_s));
    QVERIFY(!board.contains(u"❌"_s));
    QVERIFY(board.contains(
        u"理论板数(不包括再沸器)：%1块,其中精馏段：%2块"_s.arg(s->distill_stages + s->strip_stages)
            .arg(s->distill_stages)));
    QVERIFY(board.endsWith(u"\n塔板分布如下：\n\n"_s + s->distribution));
    // The counts in view at the top of the board, the list below them.
    QPlainTextEdit *display = ui.fig_plainTextEdit_display;
    const QTextBlock top = display->cursorForPosition(QPoint(2, 2)).block();
    QCOMPARE(withTimesMarked(top.text()), u"<time>"_s);
    QCOMPARE(top.next().text(), u"......✅图解完成！......"_s);

    // The drawing: the template's entities plus the construction.
    const kolmira::test::DrawingCensus templ = kolmira::test::census(figTemplatePath());
    const kolmira::test::DrawingCensus saved = kolmira::test::census(dxf);
    const int n = int(s->theoretical_steps.size());
    QCOMPARE(saved.count(u"AcDbLine"_s), templ.count(u"AcDbLine"_s) + 2 + 2 * n);
    QList<int> colours;
    for (cad::Entity *e : saved.doc->modelSpace().entities()) {
        if (e->layer() != u"作图")
            continue;
        if (const auto *curve = e->as<cad::Polyline>()) {
            QCOMPARE(curve->vertexCount(), 19); // the table's points, both ends included
            QCOMPARE(curve->vertex(1), (cad::Point3{0.0333, 0.0714, 0}));
        } else if (const auto *line = e->as<cad::Line>()) {
            colours << line->color();
            if (line->color() != 2)
                QCOMPARE(line->endPoint(), (cad::Point3{s->xe, s->ye, 0}));
        }
    }
    QCOMPARE(colours.count(4), 1);
    QCOMPARE(colours.count(3), 1);
    QCOMPARE(colours.count(2), 2 * n);

    const QString pdf = path(u"图解理论板数.pdf"_s);
    QVERIFY(QFileInfo(pdf).size() > 0);

    // The report saved and handed to the desktop.
    ui.fig_pushButton_savefig_data->click();
    QVERIFY(board.size() < m_page->board().size());
    QVERIFY(m_page->board().endsWith(u"\n......ℹ️塔板分布成功保存......"_s));
    // A later line comes into view below the list.
    QCOMPARE(display->verticalScrollBar()->value(), display->verticalScrollBar()->maximum());
    QCOMPARE(opener.asked, QList<QUrl>{QUrl::fromLocalFile(docx)});

    QVERIFY(kolmira::test::keepArtifact(dxf, u"图解理论板数.dxf"_s));
    QVERIFY(kolmira::test::keepArtifact(pdf, u"图解理论板数.pdf"_s));
    QVERIFY(kolmira::test::keepArtifact(docx, u"塔板组成分布.docx"_s));
}

// The example's drawing, PDF and report as independent readers take them.
class TestFigPageReaders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { kolmira::log::setConsoleEnabled(false); }
    void endToEndReadBack();
};

// The drawing audit-clean by ezdxf; the PDF one A4 page with the
// construction on it by poppler; the report one paragraph in 宋体 that
// reads as the stage list by python3-docx.
void TestFigPageReaders::endToEndReadBack()
{
    const kolmira::test::ScratchRunFolder folder;
    AnsweredPage answered;
    kolmira::test::RecordingOpener opener;
    const QString dxf = folder.path(u"图解理论板数.dxf"_s);
    const QString docx = folder.path(u"塔板组成分布.docx"_s);
    QVERIFY(calculateExample(answered, dxf, docx));
    const FigCalSolution *s = answered.page.calsloution();
    QVERIFY(s);
    answered.ui().fig_pushButton_savefig_data->click();
    QVERIFY(answered.board().endsWith(u"\n......ℹ️塔板分布成功保存......"_s));

    if (kolmira::test::ezdxfAvailable()) {
        const QString problems = kolmira::test::auditProblems(dxf);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }
    // The PDF beside it: one A4 page with the construction on it.
    const QString pdf = folder.path(u"图解理论板数.pdf"_s);
    const QMap<QString, QString> info = figtest::pdfInfo(pdf);
    if (!info.isEmpty()) {
        QCOMPARE(info.value(u"Pages"_s), u"1"_s);
        QVERIFY(info.value(u"Page size"_s).contains(u"(A4)"_s));
        const QImage picture = figtest::pdfPage(pdf, folder.path(u"page.png"_s));
        QVERIFY(figtest::inkedPixels(picture) > picture.width() * 2);
    }

    QString error;
    const QString read = kolmira::test::runPython(
        u"import docx, json, sys\n"
        "d = docx.Document(sys.argv[1])\n"
        "runs = [(r.font.name, r._r.rPr.rFonts.get("
        "'{http://schemas.openxmlformats.org/wordprocessingml/2006/main}eastAsia')) "
        "for p in d.paragraphs for r in p.runs]\n"
        "print(json.dumps({'text': [p.text for p in d.paragraphs], 'fonts': runs}, "
        "ensure_ascii=False))\n"_s,
        {docx}, &error);
    QVERIFY2(!read.isNull(), qPrintable(error));
    const QJsonObject got = QJsonDocument::fromJson(read.toUtf8()).object();
    QCOMPARE(got[u"text"_s].toArray(), QJsonArray{s->distribution});
    QCOMPARE(got[u"fonts"_s].toArray(), (QJsonArray{QJsonArray{u"宋体"_s, u"宋体"_s}}));
}

KOLMIRA_TEST_MAIN_WITH_READERS(QApplication, TestFigPage, TestFigPageReaders)
#include "tst_figpage.moc"
