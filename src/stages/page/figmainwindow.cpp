// SPDX-License-Identifier: GPL-3.0-or-later
#include "figmainwindow.h"

#include "vleimportwindow.h"
#include "vlesystemselectwindow.h"

#include "stages/check/figcheck.h"
#include "stages/check/figpaste.h"
#include "stages/check/figstagelist.h"
#include "stages/job/figcadthread.h"
#include "stages/job/figlog.h"
#include "stages/job/figreport.h"

#include "common/appexit.h"
#include "common/error.h"
#include "common/log.h"
#include "common/messageboard.h"
#include "common/numbertext.h"

#include "UI/fig_stage_form.h"
#include "UI/savefolders.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBlock>

namespace kolmira::stages {

namespace {

// How long closing the page waits for a running job.
constexpr int closingWaitMsecs = 30000;

const QString tableStyle = QStringLiteral(R"(
            QTableWidget {
                gridline-color: #d0d0d0;
                border: 1px solid #c0c0c0;
                background-color: white;
            }
            QTableWidget::item {
                border: 1px solid #d0d0d0;
                padding: 2px;
            }
            QTableWidget::item:selected {
                background-color: #e6f3ff;
                color: black;
            }
            QHeaderView::section {
                border: 1px solid #c0c0c0;
                background-color: #f0f0f0;
                padding: 4px;
            }
        )");

// The corner label lies over the cell where the two headers meet.
void placeCornerLabel(QLabel *label, const QTableWidget *table)
{
    const QHeaderView *rows = table->verticalHeader();
    const QHeaderView *columns = table->horizontalHeader();
    // Before the page is laid out the headers are not visible and have no useful size, so their
    // size hints stand in. The geometriesChanged connections in ui_init call this again with the
    // real sizes.
    const int width = rows->isVisible() ? rows->width() : rows->sizeHint().width();
    const int height = columns->isVisible() ? columns->height() : columns->sizeHint().height();
    label->setGeometry(0, 0, width, height);
    // The headers and the label are children of the same table; raising keeps the label on top
    // where they meet.
    label->raise();
}

} // namespace

FigMainWindow::FigMainWindow()
    : QMainWindow(nullptr)
    , m_ui(std::make_unique<Ui::fig_stage_ui>())
{
    // The main program has set the log up already; this changes nothing then.
    log::setup_logging();
    // Must come before the rest: ui_init, bind_signal, the event filter and the shortcuts all work
    // on widgets created here.
    m_ui->setupUi(this);
    ui_init();
    bind_signal();
    // From now on eventFilter sees the table's events before the table does.
    m_ui->tableWidget->installEventFilter(this);
    setup_shortcuts();
}

FigMainWindow::~FigMainWindow()
{
    // The job reads nothing of the page, but its answers are queued to it.
    m_figCADthread.wait(closingWaitMsecs);
}

QWidget *FigMainWindow::widget() const
{
    return m_ui->centralwidget;
}

// Null until the import window has been opened for the first time.
VLEImportWindow *FigMainWindow::vle_import_window() const
{
    return m_vle_import_window;
}

// Null until the selection window has been opened for the first time.
VLESystemSelectWindow *FigMainWindow::vle_system_select_window() const
{
    return m_vle_system_select_window;
}

QString FigMainWindow::helpTitle() const
{
    return QStringLiteral("6图解求理论板");
}

// An error caught here goes to the log only: the board gets no line and the buttons keep their
// state, so an action that disables them has to enable them itself. The connected lambdas keep
// name as a bare pointer, so callers must pass string literals.
template<typename Action>
void FigMainWindow::guarded(const char *name, Action action)
{
    try {
        action();
    } catch (...) {
        figLogger().error(QStringLiteral("图解求理论板：") + QLatin1String(name)
                          + QStringLiteral(" 出错: ") + current_error_text());
    }
}

void FigMainWindow::append(const QString &text)
{
    QPlainTextEdit *board = m_ui->fig_plainTextEdit_display;
    board->appendPlainText(text);
    // The newest line in view, also when the user has scrolled back (the
    // stage list leaves the view at its summary).
    board->verticalScrollBar()->setValue(board->verticalScrollBar()->maximum());
}

void FigMainWindow::ui_init()
{
    QTableWidget *table = m_ui->tableWidget;
    // The second bound ends the loop at the table's last column, because Qt expects an existing
    // section here. Columns added later get the same mode in check_and_add_column or at the end of
    // a paste.
    for (int c = 0; c < 14 && c < table->columnCount(); ++c)
        table->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    // Without this policy the table does not emit customContextMenuRequested, and the connection
    // below would never fire.
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(table, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { show_context_menu(pos); });
    // Allows several separate blocks to be selected at once, which is why copy and clear loop over
    // a list of ranges.
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectItems);
    table->setShowGrid(true);
    table->setGridStyle(Qt::SolidLine);
    table->setStyleSheet(tableStyle);

    auto *corner = new QLabel(QStringLiteral("VLE"), table);
    corner->setAlignment(Qt::AlignCenter);
    corner->setStyleSheet(
        QStringLiteral("background-color: #f0f0f0; border: 1px solid #c0c0c0; font-weight: bold"));
    QFont font = corner->font();
    font.setPointSize(9);
    corner->setFont(font);
    placeCornerLabel(corner, table);
    // The headers get their sizes once the page is laid out.
    connect(table->verticalHeader(), &QHeaderView::geometriesChanged, corner,
            [corner, table] { placeCornerLabel(corner, table); });
    // The label is the context object of this connection, so the connection ends with it and the
    // lambda cannot run on a deleted label.
    connect(table->horizontalHeader(), &QHeaderView::geometriesChanged, corner,
            [corner, table] { placeCornerLabel(corner, table); });

    // Fires for items set by the program as well as for typing, so the cells written by a paste, a
    // clear or a backspace pass through check_and_add_column too.
    connect(table, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem *item) { check_and_add_column(item); });
}

void FigMainWindow::bind_signal()
{
    Ui::fig_stage_ui &ui = *m_ui;
    // Needs no guarded: on_cal_start catches its own errors, because after one it also has to
    // enable the buttons again.
    connect(ui.fig_pushButton_fig_solve, &QAbstractButton::clicked, this,
            [this] { on_pushButton_fig_solve_clicked(); });
    connect(ui.fig_pushButton_savefig_data, &QAbstractButton::clicked, this,
            [this] { guarded("on_savedocx", [this] { on_savedocx(); }); });
    connect(ui.fig_pushButton_upld_vle_by_xlsx, &QAbstractButton::clicked, this,
            [this] { guarded("on_upload_vle_by_xlsx", [this] { on_upload_vle_by_xlsx(); }); });
    connect(ui.fig_pushButton_choose_crt_vle, &QAbstractButton::clicked, this,
            [this] { guarded("on_choose_crt_vle", [this] { on_choose_crt_vle(); }); });
    // "退出" ends the whole program, once a running job has had its time.
    connect(ui.fig_pushButton_exit, &QAbstractButton::clicked, this,
            [this] { guarded("fig_pushButton_exit", [] { quitProgram(); }); });
}

void FigMainWindow::setup_shortcuts()
{
    QTableWidget *table = m_ui->tableWidget;
    // Only while the focus is in the table: Delete or Ctrl+V pressed on a
    // button must not change the table unseen.
    auto shortcut = [this, table](const char *keys, const char *name, void (FigMainWindow::*op)()) {
        auto *s = new QShortcut(QKeySequence(QString::fromLatin1(keys)), table);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this,
                [this, name, op] { guarded(name, [&] { (this->*op)(); }); });
    };
    // The same four actions hang on the same keys in eventFilter, under the same names, so a log
    // line reads alike whichever way the key came in. A key press taken as a shortcut does not
    // arrive as a KeyPress as well, so the action runs once.
    shortcut("Ctrl+V", "paste_from_clipboard", &FigMainWindow::paste_from_clipboard);
    shortcut("Ctrl+C", "copy_selected_cells", &FigMainWindow::copy_selected_cells);
    shortcut("Delete", "clear_selected_cells", &FigMainWindow::clear_selected_cells);
    shortcut("Backspace", "handle_backspace", &FigMainWindow::handle_backspace);
}

bool FigMainWindow::eventFilter(QObject *obj, QEvent *event)
{
    // The type is tested before the cast: only then is the event known to be a QKeyEvent.
    if (obj == m_ui->tableWidget && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        void (FigMainWindow::*op)() = nullptr;
        const char *name = nullptr;
        // The modifiers are compared for equality, so Ctrl+Shift+V does not paste and goes on to
        // the table. Delete and Backspace below are taken with any modifiers.
        if (key->key() == Qt::Key_V && key->modifiers() == Qt::ControlModifier) {
            op = &FigMainWindow::paste_from_clipboard;
            name = "paste_from_clipboard";
        } else if (key->key() == Qt::Key_C && key->modifiers() == Qt::ControlModifier) {
            op = &FigMainWindow::copy_selected_cells;
            name = "copy_selected_cells";
        } else if (key->key() == Qt::Key_Delete) {
            op = &FigMainWindow::clear_selected_cells;
            name = "clear_selected_cells";
        } else if (key->key() == Qt::Key_Backspace) {
            op = &FigMainWindow::handle_backspace;
            name = "handle_backspace";
        }
        // Returning true keeps the key from the table, which would otherwise act on it as well.
        // That holds also when the action failed, since guarded has dealt with the error by then.
        if (op) {
            guarded(name, [&] { (this->*op)(); });
            return true;
        }
    }
    return QMainWindow::eventFilter(obj, event);
}

std::unique_ptr<QMenu> FigMainWindow::context_menu()
{
    // Made without a parent, so the returned pointer is the only owner; the actions belong to the
    // menu and go with it.
    auto menu = std::make_unique<QMenu>();
    QFont font = menu->font();
    font.setPointSize(9);
    menu->setFont(font);
    // item may hold menu by reference because it is used only within this method. The inner lambda
    // runs later, when an entry is chosen, and therefore copies this, name and op.
    auto item = [this, &menu](const QString &text, const char *name, void (FigMainWindow::*op)()) {
        QAction *action = menu->addAction(text);
        connect(action, &QAction::triggered, this,
                [this, name, op] { guarded(name, [&] { (this->*op)(); }); });
    };
    item(QStringLiteral("复制"), "copy_selected_cells", &FigMainWindow::copy_selected_cells);
    item(QStringLiteral("粘贴"), "paste_from_clipboard", &FigMainWindow::paste_from_clipboard);
    item(QStringLiteral("清除"), "clear_selected_cells", &FigMainWindow::clear_selected_cells);
    return menu;
}

void FigMainWindow::show_context_menu(const QPoint &)
{
    const std::unique_ptr<QMenu> menu = context_menu();
    // exec blocks until the menu closes, so the local pointer keeps the menu alive while it is in
    // use. It wants a global position, which the cursor gives; the signal's own point is relative
    // to the table and is left unused.
    menu->exec(QCursor::pos());
}

void FigMainWindow::check_and_add_column(QTableWidgetItem *item)
{
    if (!item)
        return;
    QTableWidget *table = m_ui->tableWidget;
    const int current_cols = table->columnCount();
    // Only a text that is not blank, written into the last column, adds a new one, so that a free
    // column remains at the right. With 14 columns, filling index 13 inserts index 14 under the
    // header "15"; filling index 5 or clearing index 13 changes nothing.
    if (item->column() != current_cols - 1 || isBlankCell(item->text()))
        return;
    table->insertColumn(current_cols);
    table->setHorizontalHeaderItem(current_cols,
                                   new QTableWidgetItem(QString::number(current_cols + 1)));
    // While a paste runs, the index is only noted; Measured in paste_from_clipboard sets the
    // resize mode when the paste ends.
    if (m_sizeColumnsLater)
        m_columnsToSize.append(current_cols);
    else
        table->horizontalHeader()->setSectionResizeMode(current_cols, QHeaderView::ResizeToContents);
}

void FigMainWindow::copy_selected_cells()
{
    const QTableWidget *table = m_ui->tableWidget;
    const QList<QTableWidgetSelectionRange> selected_ranges = table->selectedRanges();
    if (selected_ranges.isEmpty())
        return;
    QString copied_text;
    // Separate ranges are written one below the other, each with its own lines; their position
    // relative to each other in the table is not kept.
    for (const QTableWidgetSelectionRange &range : selected_ranges) {
        for (int row = range.topRow(); row <= range.bottomRow(); ++row) {
            QStringList cells;
            for (int col = range.leftColumn(); col <= range.rightColumn(); ++col) {
                const QTableWidgetItem *item = table->item(row, col);
                // A cell that was never written has no item. An empty string holds its place, so
                // the number of tabs in a line still matches the columns.
                cells.append(item ? item->text() : QString());
            }
            // Two rows of two cells, a b and c d, become "a\tb\nc\td\n" here, and the loop below
            // takes off the last break.
            copied_text += cells.join(u'\t') + u'\n';
        }
    }
    // Takes off every trailing break, not just one: a single column holding a, b and an empty cell
    // gives "a\nb\n\n" and ends up as "a\nb".
    while (copied_text.endsWith(u'\n'))
        copied_text.chop(1);
    QApplication::clipboard()->setText(copied_text);
}

// Each row of the answer has an entry for every column, with an empty string where the cell has no
// item, so the indexes in it are those of the table.
FigTableRows FigMainWindow::get_table_raw_data() const
{
    const QTableWidget *table = m_ui->tableWidget;
    const int row_count = table->rowCount();
    const int column_count = table->columnCount();
    FigTableRows raw_data;
    raw_data.reserve(row_count);
    for (int row = 0; row < row_count; ++row) {
        QStringList row_data;
        row_data.reserve(column_count);
        for (int col = 0; col < column_count; ++col) {
            const QTableWidgetItem *item = table->item(row, col);
            row_data.append(item ? item->text() : QString());
        }
        raw_data.append(row_data);
    }
    return raw_data;
}

void FigMainWindow::paste_from_clipboard()
{
    QTableWidget *table = m_ui->tableWidget;
    // The whole paste is worked out before the table is touched. Without a current cell the row
    // and column passed are -1. A refusal goes to the board, and an empty plan ends the paste
    // silently.
    const FigPastePlan plan = planFigPaste(QApplication::clipboard()->text(), table->currentRow(),
                                           table->currentColumn(), table->rowCount());
    if (!plan.refusal.isEmpty()) {
        append(board::statusLine(board::failure, plan.refusal));
        return;
    }
    if (plan.cells.isEmpty())
        return;

    // Columns sized to their contents are measured again at every change of
    // a cell, and columns inserted one by one cost as much: a paste of 2000
    // points would take tens of seconds. So the columns the paste reaches are
    // made at once, and every column is measured once, after the paste.
    QHeaderView *header = table->horizontalHeader();
    const int before = table->columnCount();
    // Collects the columns to be measured at the end: those that follow their contents now, and
    // further down those added for the paste.
    QList<int> sized;
    for (int c = 0; c < before; ++c)
        if (header->sectionResizeMode(c) == QHeaderView::ResizeToContents)
            sized.append(c);
    int right = 0;
    for (const FigPasteCell &cell : plan.cells)
        right = std::max(right, cell.column);
    // Puts the header back in its destructor, so the columns get their mode again and the flag is
    // cleared even when something throws in the middle of the paste. sized is held by reference
    // and declared earlier, so it outlives this object, and columns appended to it later are
    // included.
    struct Measured
    {
        FigMainWindow *page;
        QHeaderView *header;
        QList<int> &sized;
        ~Measured()
        {
            page->m_sizeColumnsLater = false;
            // Takes in the columns that check_and_add_column inserted while the flag was set, and
            // empties that list for the next paste.
            sized.append(page->m_columnsToSize);
            page->m_columnsToSize.clear();
            for (int c : std::as_const(sized))
                if (c < header->count())
                    header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
        }
    } measured{this, header, sized};
    // Set only once measured exists, so there is no way out of this method that leaves the flag
    // on.
    m_sizeColumnsLater = true;
    // Takes every section out of the contents mode, so no column is measured while the cells are
    // being set.
    header->setSectionResizeMode(QHeaderView::Interactive);
    // With 14 columns and a plan that reaches index 19, the count becomes 20 and the indexes 14 to
    // 19 get the headers "15" to "20". A paste that stays within the table skips this.
    if (right >= before) {
        table->setColumnCount(right + 1);
        for (int c = before; c <= right; ++c) {
            table->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::number(c + 1)));
            sized.append(c);
        }
    }
    // Cells outside the table are skipped; columns were added above, rows are not. Text put into
    // the last column still makes check_and_add_column insert a free one: in the example above,
    // index 20 under the header "21". setItem takes ownership of the new item and deletes the one
    // it replaces.
    for (const FigPasteCell &cell : plan.cells)
        if (cell.row < table->rowCount() && cell.column < table->columnCount())
            table->setItem(cell.row, cell.column, new QTableWidgetItem(cell.text));
}

void FigMainWindow::clear_selected_cells()
{
    QTableWidget *table = m_ui->tableWidget;
    const QList<QTableWidgetSelectionRange> selected_ranges = table->selectedRanges();
    for (const QTableWidgetSelectionRange &range : selected_ranges) {
        for (int row = range.topRow(); row <= range.bottomRow(); ++row) {
            for (int col = range.leftColumn(); col <= range.rightColumn(); ++col) {
                // An existing item is emptied and not replaced, so its other properties stay; a
                // cell without an item gets an empty one. Blank text in the last column adds no
                // column.
                if (QTableWidgetItem *item = table->item(row, col))
                    item->setText(QString());
                else
                    table->setItem(row, col, new QTableWidgetItem(QString()));
            }
        }
    }
}

void FigMainWindow::handle_backspace()
{
    QTableWidget *table = m_ui->tableWidget;
    QTableWidgetItem *current_item = table->currentItem();
    const int current_row = table->currentRow();
    const int current_col = table->currentColumn();
    if (current_item) {
        current_item->setText(QString());
    } else {
        // Both are -1 when the table has no current cell, and then there is nothing to edit.
        if (current_row < 0 || current_col < 0)
            return;
        current_item = new QTableWidgetItem(QString());
        table->setItem(current_row, current_col, current_item);
    }
    // editItem needs an item, which is why an empty one is made for a bare cell above. The text is
    // cleared first, so the editor opens blank and the user types the new value straight away.
    table->editItem(current_item);
}

void FigMainWindow::on_pushButton_fig_solve_clicked()
{
    on_cal_start();
}

void FigMainWindow::on_upload_vle_by_xlsx()
{
    // Created at the first click and kept, so later clicks show the same window again. The dialog
    // hooks are handed over only at that first time.
    if (!m_vle_import_window) {
        m_vle_import_window = new VLEImportWindow(this, m_ui->tableWidget);
        m_vle_import_window->setDialogHooks(m_dialogs);
    }
    m_vle_import_window->show();
}

void FigMainWindow::on_choose_crt_vle()
{
    if (!m_vle_system_select_window)
        m_vle_system_select_window = new VLESystemSelectWindow(this, m_ui->tableWidget);
    m_vle_system_select_window->show();
}

void FigMainWindow::set_btn_is_disable(int mode)
{
    // Zero enables and any other value disables. The PDF check box is locked along with the
    // buttons; the table and the input fields stay usable.
    const bool disabled = mode != 0;
    Ui::fig_stage_ui &ui = *m_ui;
    ui.fig_pushButton_fig_solve->setDisabled(disabled);
    ui.fig_checkBox_output_pdf->setDisabled(disabled);
    ui.fig_pushButton_savefig_data->setDisabled(disabled);
    ui.fig_pushButton_exit->setDisabled(disabled);
    ui.fig_pushButton_upld_vle_by_xlsx->setDisabled(disabled);
    ui.fig_pushButton_choose_crt_vle->setDisabled(disabled);
}

bool FigMainWindow::is_number(const QString &s)
{
    // Qualified for the shared function; the bare name would call this member again without end.
    return kolmira::is_number(s);
}

bool FigMainWindow::check_data()
{
    const Ui::fig_stage_ui &ui = *m_ui;
    // Filled by position, so the order has to follow the members of FigInputTexts.
    const FigInputTexts fields{ui.fig_lineEdit_XD_LK->text(),
                               ui.fig_lineEdit_XW_LK->text(),
                               ui.fig_lineEdit_distill_k->text(),
                               ui.fig_lineEdit_distill_b->text(),
                               ui.fig_lineEdit_stripping_k->text(),
                               ui.fig_lineEdit_stripping_b->text()};
    FigCheckResult result = checkFigData(fields, get_table_raw_data());
    // Kept as soon as the check delivers it, even when another rule fails. When it delivers none,
    // the earlier data stays in place; on_cal_start uses the member only after a passed check.
    if (result.equalibru_data)
        m_equalibru_data = std::move(result.equalibru_data);
    if (result.passed())
        return true;
    // Replaces the whole board with the findings; the closing line is appended below them.
    ui.fig_plainTextEdit_display->setPlainText(board::stamped(figFindingsText(result.findings)));
    append(board::stamped(figCheckFailedLine()));
    return false;
}

// The common end of a request for which no job was started: one record in the log, one line on the
// board, and the buttons enabled again. Unlike on_figcad_failed it emits no figJobFinished.
void FigMainWindow::requestFailed(const QString &reason)
{
    figLogger().error(QStringLiteral("图解失败：") + reason);
    append(board::statusLine(board::failure, QStringLiteral("图解失败：") + reason));
    set_btn_is_disable(0);
}

void FigMainWindow::on_cal_start()
{
    // No scope object enables the buttons here: once a job has started they must stay disabled
    // after this method returns, until on_figcad_success or on_figcad_failed enables them. So each
    // way out without a job, including the catch below, has to do it itself, directly or through
    // requestFailed.
    set_btn_is_disable(2);
    try {
        if (!check_data()) {
            set_btn_is_disable(0);
            return;
        }
        append(board::stamped(board::statusLine(board::done, QStringLiteral("数据检查通过"))));
        choose_fig_save_path();
        // An empty path is a cancelled dialog. This is an ordinary end, so it gets a note on the
        // board and no record in the log.
        if (!m_fig_path || m_fig_path->isEmpty()) {
            append(board::statusLine(board::note, QStringLiteral("取消绘制")));
            set_btn_is_disable(0);
            return;
        }

        const Ui::fig_stage_ui &ui = *m_ui;
        // A text that cannot be converted throws, which ends in the catch below and so in
        // requestFailed.
        auto number = [](const QLineEdit *field) {
            // The check has passed: every field is a number.
            if (const std::optional<double> v = toNumber(field->text()))
                return *v;
            throw Error(QStringLiteral("“") + field->text() + QStringLiteral("”不是数字"));
        };
        FigPars Fig_pars;
        Fig_pars.xd = number(ui.fig_lineEdit_XD_LK);
        Fig_pars.xw = number(ui.fig_lineEdit_XW_LK);
        Fig_pars.equil_data = m_equalibru_data.value_or(EquilData());
        Fig_pars.distill_k = number(ui.fig_lineEdit_distill_k);
        Fig_pars.distill_b = number(ui.fig_lineEdit_distill_b);
        Fig_pars.strip_k = number(ui.fig_lineEdit_stripping_k);
        Fig_pars.strip_b = number(ui.fig_lineEdit_stripping_b);
        // Replaces the former solution before it is known whether this one succeeds, so after a
        // failure the earlier result is gone. It is kept in a member because on_figcad_success and
        // on_savedocx read it after this method has returned.
        m_calsloution = std::make_unique<FigCalSolution>(std::move(Fig_pars));
        if (!m_calsloution->fig_cal()) {
            requestFailed(m_calsloution->failure());
            return;
        }

        const FigCalSolution &s = *m_calsloution;
        // Filled by position from the solution. The solution keeps its own theoretical_steps,
        // which on_figcad_success needs for the stage list.
        FigDrawing drawing{s.xd, s.xw, s.equil_data, s.xe, s.ye, s.theoretical_steps};
        // Asked before the receiver is put together; start_figcadthread below can refuse as well,
        // and both refusals give the same message.
        if (!readyForNextJob(m_figCADthread, DrawingThread::hasReported(m_figCADthread.job()))) {
            requestFailed(QStringLiteral("上一次图解尚未结束，请稍后再试"));
            return;
        }
        FigJobSlots receiver;
        receiver.on_fig_start = [this] { on_fig_start(); };
        receiver.on_pdf_start = [this] { on_pdf_start(); };
        receiver.on_pdf_timeout = [this] { on_pdf_timeout(); };
        // Runs later, when the job answers, and thus outside the try block around this code; that
        // is why it has a guarded of its own, as does the failure answer.
        receiver.on_figcad_success = [this](const QString &pdfFailure) {
            guarded("on_figcad_success", [&] { on_figcad_success(pdfFailure); });
        };
        receiver.on_figcad_failed = [this](const QString &reason) {
            guarded("on_figcad_failed", [&] { on_figcad_failed(reason); });
        };
        if (!start_figcadthread(m_figCADthread, this, std::move(drawing), *m_fig_path,
                                ui.fig_checkBox_output_pdf->isChecked(), std::move(receiver)))
            requestFailed(QStringLiteral("上一次图解尚未结束，请稍后再试"));
    } catch (...) {
        // Covers the check, the dialog, the conversion, the calculation and the start of the job:
        // the reason is shown and the page does not stay locked.
        requestFailed(current_error_text());
    }
}

void FigMainWindow::choose_fig_save_path()
{
    // Without a dialog hook the path becomes an empty string, the same as a cancelled dialog. The
    // field therefore has a value after this statement in either case, and the line below may
    // dereference it.
    m_fig_path = m_dialogs.saveFile
                     ? m_dialogs
                           .saveFile(m_ui->centralwidget->window(), figSaveCaption,
                                     ui::saveDialogStartPath(ui::SaveDialogKind::GraphicalDrawing,
                                                             figDrawingFileName),
                                     figDrawingFilter)
                     : QString();
    append(board::statusLine(board::note, m_fig_path->isEmpty() ? QStringLiteral("取消选择保存位置")
                                                                : QStringLiteral("选择完成")));
}

void FigMainWindow::choose_docx_save_path()
{
    // Works like choose_fig_save_path, but asks for the start path under the report's own kind,
    // the one on_savedocx notes after a successful write.
    m_docx_path = m_dialogs.saveFile
                      ? m_dialogs
                            .saveFile(m_ui->centralwidget->window(), figSaveCaption,
                                      ui::saveDialogStartPath(ui::SaveDialogKind::GraphicalReport,
                                                              figReportFileName),
                                      figReportFilter)
                      : QString();
    append(board::statusLine(board::note, m_docx_path->isEmpty() ? QStringLiteral("取消选择保存位置")
                                                                 : QStringLiteral("选择完成")));
}

void FigMainWindow::on_savedocx()
{
    choose_docx_save_path();
    if (!m_docx_path || m_docx_path->isEmpty())
        return;
    // on_figcad_success adds the stage list to distribution, so a report written after the drawing
    // has finished contains it.
    if (m_calsloution && !m_calsloution->distribution.isEmpty()) {
        bool saved = false;
        const QString mes = fig_write_to_docx(m_calsloution->distribution, *m_docx_path, &saved);
        if (saved)
            ui::noteSavedFile(ui::SaveDialogKind::GraphicalReport, *m_docx_path);
        // Cleared after its last use: noteSavedFile above still reads it. The next save asks for a
        // path again.
        m_docx_path.reset();
        append(board::statusLine(board::note, mes));
    } else {
        append(board::statusLine(board::note, QStringLiteral("无计算结果可以保存")));
    }
}

void FigMainWindow::on_fig_start()
{
    append(board::stamped(
        board::statusLine(board::note, QStringLiteral("开始图解，请勿进行其他操作"))));
}

void FigMainWindow::on_pdf_start()
{
    append(board::statusLine(board::note, QStringLiteral("开始输出PDF，请勿进行其他操作")));
}

// Adds a line and nothing more; the buttons are left to the success and failure answers.
void FigMainWindow::on_pdf_timeout()
{
    append(
        board::statusLine(board::note, QStringLiteral("PDF输出超时，可能未成功生成，请稍后再试")));
}

void FigMainWindow::on_figcad_success(const QString &pdfFailure)
{
    // Whatever goes wrong in the lines, the page is idle again afterwards.
    struct Idle
    {
        FigMainWindow *page;
        ~Idle()
        {
            // The buttons come first, so whoever receives the signal finds the page usable. Both
            // steps also happen on the early return below and when a line throws.
            page->set_btn_is_disable(0);
            emit page->figJobFinished(true);
        }
    } idle{this};
    if (m_fig_path && !m_fig_path->isEmpty())
        ui::noteSavedFile(ui::SaveDialogKind::GraphicalDrawing, *m_fig_path);
    // A failed PDF does not undo the success: the drawing has been noted as saved, the stage list
    // still follows, and figJobFinished still carries true.
    if (!pdfFailure.isEmpty())
        append(board::statusLine(board::failure, QStringLiteral("PDF输出失败：") + pdfFailure));
    if (!m_calsloution)
        return;
    FigCalSolution &s = *m_calsloution;
    QPlainTextEdit *board = m_ui->fig_plainTextEdit_display;
    // The first line of the result block: it opens a new paragraph.
    const int summary = board->document()->isEmpty() ? 0 : board->blockCount();
    // summary has to be taken before this append. On a board with 5 blocks, numbered 0 to 4, the
    // next line becomes block 5, which is the count just read. An empty document already counts
    // one block, but the text goes into it, hence the 0.
    append(board::stamped(figResultText(s.distill_stages, s.strip_stages)));
    append(figListHeader());
    // Added behind whatever distribution already holds; the same text is shown here and later
    // written by on_savedocx.
    s.distribution += figStageList(s.theoretical_steps, s.distill_stages);
    append(s.distribution);
    // The counts stay in view above a list longer than the board.
    QTextCursor top(board->document()->findBlockByNumber(summary));
    // append has scrolled to the end, so the cursor is put on the summary line and the view is
    // brought back to it.
    board->setTextCursor(top);
    board->ensureCursorVisible();
}

void FigMainWindow::on_figcad_failed(const QString &reason)
{
    // An empty reason is replaced by "未知错误", so the line always names something.
    append(QStringLiteral("......❌图解失败：")
           + (reason.isEmpty() ? QStringLiteral("未知错误") : reason) + QStringLiteral("......"));
    // Enabled before the signal, in the same order as after a success. No path is noted here,
    // since no drawing was reported as written.
    set_btn_is_disable(0);
    emit figJobFinished(false);
}

} // namespace kolmira::stages
