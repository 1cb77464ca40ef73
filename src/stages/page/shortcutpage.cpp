// SPDX-License-Identifier: GPL-3.0-or-later
#include "shortcutpage.h"

#include "jllplotwidget.h"
#include "jllreport.h"

#include "common/appexit.h"
#include "common/error.h"
#include "common/messageboard.h"
#include "common/numbertext.h"
#include "common/timestamp.h"

#include "UI/savefolders.h"
#include "UI/shortcut_form.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

namespace kolmira::stages {

namespace {

// Turns the form's texts into a checked calculation, a result on the board, a point on the chart
// and a Word report. Typing restarts a timer whose timeout checks silently and refreshes the X and
// Y fields and the marker. The check and calculate buttons first run a refresh that is still
// waiting, then check with a report. Refresh and calculation both write jllsol, and the report
// takes its text from there. The form has to be set up before the layout, the field states and the
// connections, which use its widgets.
constexpr int windowX = 100;
constexpr int windowY = 100;
constexpr int windowWidth = 1050;
constexpr int windowHeight = 500;

// Runs one handler; whatever goes wrong ends that handler only and is told on
// the board, never carried out of the signal.
template<typename Handler>
void runGuarded(IntegratedMainWindow &page, Handler &&handler)
{
    try {
        handler();
    } catch (...) {
        // Reporting can throw as well, for instance when memory runs out; the inner block swallows
        // that, as an exception must not pass through Qt's signal delivery.
        try {
            page.ui->idc_plainTextEdit_display->appendPlainText(board::stamped(
                board::statusLine(board::failure, QStringLiteral("出错：") + current_error_text())));
        } catch (...) {
        }
    }
}

} // namespace

IntegratedMainWindow::IntegratedMainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    // A default that can be replaced after construction: the exit button looks the hook up at the
    // click.
    hooks.quit = [] { quitProgram(); };
    init_window();
    ui = std::make_unique<Ui::idrt_way_caltheoN>();
    ui->setupUi(this);
    // Repeated after setupUi, so that this geometry holds whatever size the form brings along.
    setGeometry(windowX, windowY, windowWidth, windowHeight);
    setFixedSize(windowWidth, windowHeight);
    setup_layout();
    jllcal_n_initui();
    bind_signal();
}

IntegratedMainWindow::~IntegratedMainWindow() = default;

QString IntegratedMainWindow::helpTitle() const
{
    return QStringLiteral("7简捷计算理论板");
}

void IntegratedMainWindow::init_window()
{
    setGeometry(windowX, windowY, windowWidth, windowHeight);
    setFixedSize(windowWidth, windowHeight);
}

// The form's host widget moves into the left column before the page widget
// replaces the form's central widget, which Qt then deletes.
void IntegratedMainWindow::setup_layout()
{
    central_widget = new QWidget;
    left_widget = new QWidget;
    left_layout = new QVBoxLayout(left_widget);
    // Adding the host widget to this layout gives it a new parent, which saves it and the fields
    // inside from deletion with the old central widget.
    left_layout->addWidget(ui->layoutWidget);
    setCentralWidget(central_widget);
    ui->centralwidget = nullptr; // deleted with the replaced central widget
    main_layout = new QHBoxLayout(central_widget);
    jililan_widget = new JililanPlotWidget;
    // The stretch factors share the width 1 to 2: of the 1050 pixels, about 350 go to the form and
    // 700 to the chart, less margins and spacing.
    main_layout->addWidget(left_widget, 1);
    main_layout->addWidget(jililan_widget, 2);
    // The Y field shares its row with the "手动" box and would be squeezed
    // to a few pixels more than "0.454" needs, less than that in a wider
    // fallback font: it keeps room for a value of three decimals with its
    // frame, up to the width of the X field above it.
    QLineEdit *y = ui->idc_lineEdit_jlly;
    const int frame = 2 * y->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, y);
    // Capped by the field's maximum width, so the minimum cannot exceed it. The sample text is one
    // digit longer than a value such as 0.454.
    y->setMinimumWidth(
        std::min(y->maximumWidth(),
                 y->fontMetrics().horizontalAdvance(QStringLiteral("0.0000")) + frame + 2 * 2 + 4));
}

// X is always calculated and stays disabled; Y opens for typing only while the box is ticked.
// Disabled fields still take setText and still signal the change.
void IntegratedMainWindow::jllcal_n_initui()
{
    ui->idc_lineEdit_jlly->setDisabled(true);
    ui->idc_lineEdit_jllx->setDisabled(true);
}

void IntegratedMainWindow::bind_signal()
{
    // Wraps a member function in a slot that runs it through runGuarded, so an exception ends up
    // on the board.
    const auto guarded = [this](void (IntegratedMainWindow::*handler)()) {
        return [this, handler] { runGuarded(*this, [this, handler] { (this->*handler)(); }); };
    };
    connect(ui->idc_pushButton_savedocx, &QPushButton::clicked, this,
            guarded(&IntegratedMainWindow::on_savedocx));
    connect(ui->idc_pushButton_cal, &QPushButton::clicked, this,
            guarded(&IntegratedMainWindow::on_idc_pushButton_cal_clicked));
    connect(ui->idc_pushButton_check, &QPushButton::clicked, this,
            guarded(&IntegratedMainWindow::on_idc_pushButton_check_clicked));
    connect(ui->idc_pushButton_exit, &QPushButton::clicked, this, [this] {
        // Calling an empty function object would throw, and this slot does not go through the
        // guard.
        if (hooks.quit)
            hooks.quit();
    });
    connect(ui->checkBox, &QCheckBox::clicked, this,
            guarded(&IntegratedMainWindow::on_checkBox_clicked));
    debounce_timer = std::make_unique<QTimer>();
    // One timeout per start: a pause in the typing leads to a single recompute, not a repeating
    // one.
    debounce_timer->setSingleShot(true);
    connect(debounce_timer.get(), &QTimer::timeout, this,
            guarded(&IntegratedMainWindow::update_jll_cood));
    // These six fields are the inputs of the calculation; their changes go through the timer,
    // while the two chart fields below move the marker at once.
    for (QLineEdit *input : {ui->idc_lineEdit_XF_LK, ui->idc_lineEdit_XD_LK, ui->idc_lineEdit_XW_LK,
                             ui->idc_lineEdit_q, ui->idc_lineEdit_rvsrmin, ui->idc_lineEdit_alpha})
        connect(input, &QLineEdit::textChanged, this, &IntegratedMainWindow::on_input_changed);
    // textChanged also fires when update_jll_cood writes the fields, so the marker follows
    // calculated values as well as typed ones.
    for (QLineEdit *chart : {ui->idc_lineEdit_jllx, ui->idc_lineEdit_jlly})
        connect(chart, &QLineEdit::textChanged, this,
                guarded(&IntegratedMainWindow::on_jll_coordinates_changed));
}

// Takes the texts as they stand, without parsing; judging them is left to the check.
JllFormTexts IntegratedMainWindow::readForm() const
{
    JllFormTexts form;
    form.xf = ui->idc_lineEdit_XF_LK->text();
    form.xd = ui->idc_lineEdit_XD_LK->text();
    form.xw = ui->idc_lineEdit_XW_LK->text();
    form.q = ui->idc_lineEdit_q->text();
    form.rvsrmin = ui->idc_lineEdit_rvsrmin->text();
    form.alpha = ui->idc_lineEdit_alpha->text();
    form.jllx = ui->idc_lineEdit_jllx->text();
    form.jlly = ui->idc_lineEdit_jlly->text();
    form.manual = ui->checkBox->isChecked();
    return form;
}

bool IntegratedMainWindow::is_number(const QString &s)
{
    return kolmira::is_number(s);
}

bool IntegratedMainWindow::check_data(int mode)
{
    // Mode 1 writes the findings to the board; other values check without a trace.
    return runCheck(mode == 1 ? JllCheckMode::Reporting : JllCheckMode::Silent).dataRight();
}

JllCheckOutcome IntegratedMainWindow::runCheck(JllCheckMode mode)
{
    JllCheckOutcome outcome = checkJllInputs(readForm(), mode);
    if (mode == JllCheckMode::Reporting) {
        // Replaces what the board showed, and a failure line is then added below the report. A
        // silent check leaves the board untouched, so typing does not wipe a result.
        ui->idc_plainTextEdit_display->setPlainText(jllCheckReport(outcome, asctimeNow()));
        if (!outcome.dataRight())
            ui->idc_plainTextEdit_display->appendPlainText(jllCheckFailureLine(asctimeNow()));
    }
    return outcome;
}

void IntegratedMainWindow::set_btn_is_disable(int mode)
{
    // Any value but zero disables, so the 2 passed by the calculation has the same effect as 1.
    const bool off = mode != 0;
    ui->idc_pushButton_check->setDisabled(off);
    ui->idc_pushButton_savedocx->setDisabled(off);
    ui->idc_pushButton_cal->setDisabled(off);
    ui->idc_pushButton_exit->setDisabled(off);
}

// A click can come before the typing pause is over. The recompute is then done at once, so that
// the X and Y fields match the inputs when readForm reads them; without a waiting one nothing
// happens.
void IntegratedMainWindow::flushPendingRecompute()
{
    if (!debounce_timer->isActive())
        return;
    debounce_timer->stop();
    update_jll_cood();
}

void IntegratedMainWindow::on_idc_pushButton_check_clicked()
{
    flushPendingRecompute();
    check_data();
}

void IntegratedMainWindow::on_idc_pushButton_cal_clicked()
{
    // Has to precede the check, which reads the chart fields along with the inputs.
    flushPendingRecompute();
    set_btn_is_disable(2);
    JllCheckOutcome checked = runCheck(JllCheckMode::Reporting);
    set_btn_is_disable(0);
    // The reporting check has already put the reason on the board.
    if (!checked.dataRight())
        return;
    // A check that passes has calculated on the numbers it read.
    if (!checked.calculated) {
        writeBoardFailure(QStringLiteral("计算失败：") + jllRefusal::outOfRange);
        return;
    }
    // Takes the whole solution over from the check instead of calculating again. The text created
    // next is what on_savedocx later writes.
    jllsol = std::move(*checked.calculated);
    jllsol.create_cal_text();
    const JllSololution &s = jllsol;
    // Replaces the check's report with the result; the appended lines then go below it.
    ui->idc_plainTextEdit_display->setPlainText(
        asctimeNow() + QStringLiteral("\n......✅计算完成！......\n") + jllResultLine(s));
    ui->idc_plainTextEdit_display->appendPlainText(QStringLiteral("\n计算过程如下：\n"));
    ui->idc_plainTextEdit_display->appendPlainText(s.cal_text);
    // The board is short: show its head, the results line, rather than the
    // end of the calculation text that appending scrolled to.
    ui->idc_plainTextEdit_display->moveCursor(QTextCursor::Start);
    ui->idc_plainTextEdit_display->ensureCursorVisible();
}

void IntegratedMainWindow::writeBoardFailure(const QString &what)
{
    appendStatus(board::stamped(board::statusLine(board::failure, what)));
}

// A status line goes below whatever the board shows and is scrolled into
// view: after a calculation the board shows its head, and the outcome of a
// save would otherwise land out of sight.
void IntegratedMainWindow::appendStatus(const QString &line)
{
    QPlainTextEdit *board = ui->idc_plainTextEdit_display;
    board->appendPlainText(line);
    // Moving the cursor to the end also undoes the jump to the start that a calculation makes.
    board->moveCursor(QTextCursor::End);
    board->verticalScrollBar()->setValue(board->verticalScrollBar()->maximum());
}

void IntegratedMainWindow::on_checkBox_clicked()
{
    if (ui->checkBox->isChecked()) {
        // Ticking leaves the present Y in place as the starting value for typing.
        ui->idc_lineEdit_jlly->setDisabled(false);
        return;
    }
    ui->idc_lineEdit_jlly->setDisabled(true);
    // Unticked, the recompute writes the calculated Y over the one typed by hand.
    update_jll_cood();
}

void IntegratedMainWindow::on_input_changed()
{
    // Each change starts the wait afresh, so five quick keystrokes lead to one recompute,
    // jllDebounceMsecs after the last.
    debounce_timer->stop();
    debounce_timer->start(jllDebounceMsecs);
}

void IntegratedMainWindow::on_jll_coordinates_changed()
{
    update_plot_marker();
}

void IntegratedMainWindow::update_jll_cood()
{
    // Silent, because half-typed input is normal here: it takes the point off the chart without a
    // message.
    const JllCheckOutcome checked = runCheck(JllCheckMode::Silent);
    if (!checked.dataRight() || !checked.inputs) {
        jililan_widget->clear_marked_point();
        return;
    }
    initJll(jllsol, *checked.inputs);
    if (!jllsol.cal_jll().ok) {
        // Inputs without a real column: as a failed check, the point goes.
        jililan_widget->clear_marked_point();
        return;
    }
    ui->idc_lineEdit_jllx->setText(shortestText(jllsol.jll_X));
    // A Y entered by hand is kept; only X follows the inputs then.
    if (!ui->checkBox->isChecked())
        ui->idc_lineEdit_jlly->setText(shortestText(jllsol.jll_Y));
    // Needed besides the fields' own signals: setText with an unchanged text emits none. If an
    // input is spoiled and then restored, X and Y come out as before, and without this call the
    // cleared point would not return.
    update_plot_marker();
}

void IntegratedMainWindow::update_plot_marker()
{
    const std::optional<double> x = toNumber(ui->idc_lineEdit_jllx->text());
    // Y is parsed only if X is a number. Both are needed for a point, and mark_point still refuses
    // values outside its range.
    const std::optional<double> y = x ? toNumber(ui->idc_lineEdit_jlly->text()) : std::nullopt;
    if (x && y)
        jililan_widget->mark_point(*x, *y);
    else
        jililan_widget->clear_marked_point();
}

void IntegratedMainWindow::choose_docx_save_path()
{
    // A missing dialog hook counts as a cancelled dialog: both give an empty path.
    const QString path
        = hooks.dialogs.saveFile
              ? hooks.dialogs.saveFile(this, docxDialogCaption,
                                       ui::saveDialogStartPath(ui::SaveDialogKind::ShortcutReport,
                                                               docxDialogFileName),
                                       docxDialogFilter)
              : QString();
    docx_path = path;
    appendStatus(board::statusLine(board::note, path.isEmpty() ? QStringLiteral("取消选择保存位置")
                                                               : QStringLiteral("选择完成")));
}

void IntegratedMainWindow::on_savedocx()
{
    choose_docx_save_path();
    if (!docx_path || docx_path->isEmpty())
        return;
    // No calculation text has been created, so there is nothing to write even though a place was
    // chosen.
    if (jllsol.cal_text.isEmpty()) {
        appendStatus(
            board::stamped(board::statusLine(board::note, QStringLiteral("无计算结果可以保存"))));
        return;
    }
    bool saved = false;
    const QString outcome = write_to_docx(jllsol.cal_text, *docx_path, &saved);
    // Depends on the written document, not on the outcome text: a report that was saved but could
    // not be opened is noted too.
    if (saved)
        ui::noteSavedFile(ui::SaveDialogKind::ShortcutReport, *docx_path);
    // The path serves one save; the next request asks again.
    docx_path.reset();
    appendStatus(board::stamped(board::statusLine(board::note, outcome)));
}

} // namespace kolmira::stages
