// SPDX-License-Identifier: GPL-3.0-or-later
#include "caltnmainwindow.h"

#include "stages/job/calreport.h"
#include "stages/job/calstaircase.h"

#include "UI/theo_stage_form.h"
#include "common/appexit.h"
#include "common/error.h"
#include "common/messageboard.h"
#include "common/numbertext.h"
#include "common/timestamp.h"

namespace kolmira::stages {

namespace {

// Enables the page's buttons again when it goes out of scope, whatever ends
// the action.
class BusyScope
{
public:
    // Holds a plain reference, so the page has to outlive the scope; a local in one of the page's
    // own methods meets this.
    explicit BusyScope(caltnMainWindow &page)
        : m_page(page)
    {
        m_page.set_btn_is_disable(2);
    }
    ~BusyScope() { m_page.set_btn_is_disable(0); }
    // Not copyable: the first of two copies to be destroyed would enable the buttons while the
    // action is still running.
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    caltnMainWindow &m_page;
};

} // namespace

caltnMainWindow::caltnMainWindow()
    : QMainWindow(nullptr)
    , m_ui(std::make_unique<Ui::theo_stage_ui>())
{
    // setupUi comes first, since it creates the buttons that bind_signal connects.
    m_ui->setupUi(this);
    ui_init();
    bind_signal();
}

// Defined here because the header only declares the form class; unique_ptr needs the complete type
// to delete it.
caltnMainWindow::~caltnMainWindow() = default;

QWidget *caltnMainWindow::widget() const
{
    return m_ui->centralwidget;
}

QString caltnMainWindow::helpTitle() const
{
    return QStringLiteral("5逐板计算理论板");
}

void caltnMainWindow::ui_init() {}

void caltnMainWindow::bind_signal()
{
    // The handlers take no argument: the clicked flag is dropped.
    connect(m_ui->pushButton_cal, &QPushButton::clicked, this, &caltnMainWindow::on_cal_start);
    connect(m_ui->pushButton_savedocx, &QPushButton::clicked, this, &caltnMainWindow::on_savedocx);
    connect(m_ui->pushButton_savecurve, &QPushButton::clicked, this, &caltnMainWindow::on_plot);
    // Not quitProgram directly: the flag would become its waiting time.
    connect(m_ui->pushButton_exit, &QPushButton::clicked, this, [] { quitProgram(); });
}

void caltnMainWindow::set_btn_is_disable(int mode)
{
    // Only zero or non-zero counts, so the 2 passed by BusyScope has the same effect as a 1.
    for (QPushButton *button : {m_ui->pushButton_cal, m_ui->pushButton_savedocx,
                                m_ui->pushButton_savecurve, m_ui->pushButton_exit})
        button->setDisabled(mode != 0);
}

bool caltnMainWindow::is_number(const QString &s)
{
    // The qualified name reaches the shared function; without it the call would find this member
    // again and recurse without end.
    return kolmira::is_number(s);
}

TheoInputTexts caltnMainWindow::inputTexts() const
{
    // The texts are taken by position, so this order has to follow the members of TheoInputTexts.
    // Two swapped fields would still compile, as every value is a QString.
    return {m_ui->lineEdit_XF_LK->text(),       m_ui->lineEdit_XD_LK->text(),
            m_ui->lineEdit_XW_LK->text(),       m_ui->lineEdit_alpha->text(),
            m_ui->lineEdit_distill_k->text(),   m_ui->lineEdit_distill_b->text(),
            m_ui->lineEdit_stripping_k->text(), m_ui->lineEdit_stripping_b->text()};
}

bool caltnMainWindow::hasResult() const
{
    return m_calsloution && !m_calsloution->cal_text().isEmpty();
}

void caltnMainWindow::append(const QString &text)
{
    // A new line is scrolled into view, also when the user had scrolled up.
    m_ui->plainTextEdit_display->appendPlainText(text);
    m_ui->plainTextEdit_display->moveCursor(QTextCursor::End);
}

template<typename Action>
void caltnMainWindow::guarded(Action action)
{
    // Nothing may be thrown out of a slot into Qt's event loop, so everything is caught here. The
    // inner try covers the report itself, since building or appending its text can throw too.
    try {
        action();
    } catch (...) {
        try {
            append(board::stamped(board::statusLine(board::failure, current_error_text())));
        } catch (...) {
            // Nothing is left to report with; the page stays usable.
        }
    }
}

bool caltnMainWindow::check_data()
{
    const QStringList findings = checkInputs(inputTexts());
    if (findings.isEmpty())
        return true;
    // Replaces the whole board, so findings of an earlier check do not mix with these; the closing
    // line is then appended below them.
    m_ui->plainTextEdit_display->setPlainText(checkReportText(findings, asctimeNow()));
    append(board::stamped(
        board::statusLine(board::failure, QStringLiteral("数据检查不通过，无法计算"))));
    return false;
}

void caltnMainWindow::on_cal_start()
{
    // Outside guarded on purpose: the buttons come back after an early return from the action and
    // also after its error has been put on the board.
    const BusyScope busy(*this);
    guarded([this] {
        if (!check_data())
            return;
        // check_data answers only yes or no, so the texts are turned into numbers here.
        const std::optional<TheoInputs> v = readInputs(inputTexts());
        if (!v)
            return; // the check has just accepted every field
        CalSolution solution(v->xf, v->xd, v->xw, v->alpha, v->distill_k, v->distill_b, v->strip_k,
                             v->strip_b);
        // The stamp tells when the calculation began.
        const QString stamp = asctimeNow();
        // An empty optional means failure, with the reason in failure(). The test is on the
        // optional and not on the number, so a count of zero would not be taken for a failure.
        const std::optional<int> plates = solution.cal();
        if (!plates) {
            m_ui->plainTextEdit_display->setPlainText(
                stamp
                + board::statusLine(board::failure,
                                    QStringLiteral("计算失败：") + solution.failure()));
            return;
        }
        // Kept only once complete: after a failed run the save buttons still
        // write the last complete calculation.
        m_calsloution = std::move(solution);
        // Read through the member from here on, because the local solution has been moved from.
        const CalSolution &s = *m_calsloution;
        // The arguments fill %1 to %4 in order: the total from cal(), the stages of the two
        // sections, then the feed plate.
        m_ui->plainTextEdit_display->setPlainText(
            stamp + board::statusLine(board::done, QStringLiteral("计算完成！"))
            + QStringLiteral("\n理论板数(不包括再沸器)：%1块,其中精馏段：%2块,"
                             "提馏段(包括进料板、不包括再沸器)：%3块;进料板在第%4块")
                  .arg(*plates)
                  .arg(s.distill_stages())
                  .arg(s.strip_stages())
                  .arg(s.feedPlate()));
        append(QStringLiteral("\n计算过程如下：\n"));
        append(s.cal_text());
        // The counts and the feed plate above a long text stay in view.
        m_ui->plainTextEdit_display->moveCursor(QTextCursor::Start);
    });
}

void caltnMainWindow::chooseSavePath(std::optional<QString> &field, ui::SaveDialogKind kind,
                                     const QString &fileName, const QString &filter)
{
    // The dialog's parent is the window that holds the central widget at that moment, as this
    // page's own window stays hidden. After the call the field has a value in every case, an empty
    // string for a cancelled dialog; readyToSave relies on that when it dereferences it.
    field = m_dialogs.saveFile(m_ui->centralwidget->window(), saveDialogCaption,
                               ui::saveDialogStartPath(kind, fileName), filter);
    append(board::statusLine(board::note, field->isEmpty() ? QStringLiteral("取消选择保存位置")
                                                           : QStringLiteral("选择完成")));
}

void caltnMainWindow::choose_jieti_save_path()
{
    chooseSavePath(m_jietiPath, ui::SaveDialogKind::PlateStaircase, staircaseFileName,
                   staircaseFilter);
}

void caltnMainWindow::choose_docx_save_path()
{
    chooseSavePath(m_docxPath, ui::SaveDialogKind::PlateReport, reportFileName, reportFilter);
}

bool caltnMainWindow::readyToSave(const std::optional<QString> &field, const QString &noResultText)
{
    // A cancelled dialog has already left its line on the board, so nothing is added here.
    if (field->isEmpty())
        return false;
    // Asked only after the dialog, so without a result the user still chooses a place first and
    // then reads why nothing was written.
    if (!hasResult()) {
        append(board::stamped(board::statusLine(board::note, noResultText)));
        return false;
    }
    return true;
}

void caltnMainWindow::on_savedocx()
{
    guarded([this] {
        choose_docx_save_path();
        if (!readyToSave(m_docxPath, QStringLiteral("无计算结果可以保存")))
            return;
        bool saved = false;
        const QString outcome = write_to_docx(*m_calsloution, *m_docxPath, &saved);
        // The flag decides whether the file is noted; outcome is only text for the board.
        if (saved)
            ui::noteSavedFile(ui::SaveDialogKind::PlateReport, *m_docxPath);
        // Cleared after its last use, since noteSavedFile above still reads it.
        m_docxPath.reset();
        append(board::stamped(board::statusLine(board::note, outcome)));
    });
}

void caltnMainWindow::on_plot()
{
    guarded([this] {
        choose_jieti_save_path();
        if (!readyToSave(m_jietiPath, QStringLiteral("无法绘制：无计算结果")))
            return;
        const StaircaseOutcome outcome = plot_curve(*m_calsloution, *m_jietiPath);
        // The path can go before the outcome is examined, on success and failure alike: what is
        // noted below is outcome.path, not the member.
        m_jietiPath.reset();
        if (!outcome.written) {
            append(board::stamped(
                board::statusLine(board::failure, QStringLiteral("绘制失败：") + outcome.text)));
            return;
        }
        ui::noteSavedFile(ui::SaveDialogKind::PlateStaircase, outcome.path);
        append(board::stamped(board::statusLine(board::done, QStringLiteral("绘制完成"))));
        append(board::statusLine(board::note, outcome.text));
    });
}

} // namespace kolmira::stages
