// SPDX-License-Identifier: GPL-3.0-or-later
#include "conditionpage.h"

#include "formreaders.h"
#include "layoutcheck.h"
#include "pagehandlers.h"

#include "condition/check/checkrules.h"
#include "condition/job/conditionjobs.h"
#include "condition/job/session.h"

#include "common/appexit.h"
#include "common/error.h"
#include "common/log.h"
#include "common/messageboard.h"
#include "common/timestamp.h"

#include "UI/busywork.h"
#include "UI/main_draw_form.h"
#include "UI/resourcesmanager.h"
#include "UI/savefolders.h"

#include <QFileInfo>
#include <QIcon>
#include <QMainWindow>

#include <optional>

namespace kolmira::condition {

namespace {

// Runs one handler; whatever goes wrong ends that handler only and is logged,
// never carried out of the signal.
template<typename Handler>
void runGuarded(const char *name, Handler &&handler)
{
    try {
        handler();
    } catch (...) {
        // The error text is fetched inside the catch block because current_error_text() takes no
        // argument and so depends on the exception still being handled here.
        log::moduleLogger().error(QStringLiteral("工艺条件图：") + QLatin1String(name)
                                  + QStringLiteral(" 出错: ") + current_error_text());
    }
}

// Hands back a reference, not a copy, so the pictures must be QString objects that outlive the
// call. With no default label, the compiler can warn when TabMark gains a value that has no case;
// at run time such a value would get the "right" picture.
const QString &markPicture(TabMark mark)
{
    switch (mark) {
    case TabMark::Error:
        return ResourcesManager::setup_err;
    case TabMark::Changed:
        return ResourcesManager::setup_changed;
    case TabMark::Right:
        break;
    }
    return ResourcesManager::setup_right;
}

} // namespace

// Reads the form twice, as raw field values and as typed parameters, and lets the check compare
// both. The result goes to three places: is_data_right, the tab icons and the message board. An
// exception from readFormValues leaves before any of them is touched, so the previous verdict then
// stays in state.
void check_data(Ui::MAIN_DRAW &ui, PageState &state)
{
    const ConditionFormValues values = readFormValues(ui);
    // Stays empty when reading throws; the check then receives a null pointer instead of
    // parameters and has to judge the form by the raw values alone.
    std::optional<ConditionDiagramParams> params;
    try {
        params = readConditionParams(ui);
    } catch (...) {
        // The rules say why the form cannot be read.
    }
    // The layout of a tall column may take a moment: the window stays painted
    // under a busy cursor meanwhile.
    const QString templatePath = conditionTemplatePath();
    // Filled through a reference by the lambda and read right after runBusy, so runBusy must not
    // return before the lambda has finished. The lambda works on values read beforehand and takes
    // nothing from the widgets itself.
    CheckOutcome outcome;
    ui::runBusy(
        [&] { outcome = checkWithLayout(values, params ? &*params : nullptr, templatePath); });
    state.is_data_right = outcome.dataRight;
    // Tab i takes marks[i], so the tab order in the form must match the order of the marks. The
    // second limit stops early when the widget holds fewer tabs than formTabCount: with 2 tabs,
    // only marks 0 and 1 are used.
    for (int tab = 0; tab < formTabCount && tab < ui.tabWidget->count(); ++tab)
        ui.tabWidget->setTabIcon(tab,
                                 QIcon(markPicture(outcome.marks[static_cast<std::size_t>(tab)])));
    // Replaces the whole board, so each check starts a fresh report; the messages that follow a
    // check result are appended instead.
    ui.plainTextEdit_messageboard->setPlainText(checkReportText(outcome, asctimeNow()));
}

// An empty path means "no file chosen" and must stay empty, or a cancelled dialog would turn into
// a file named ".dxf". Only the part after the last dot counts, in any letter case: "T1.DXF" stays
// as it is, "T1" becomes "T1.dxf" and "T1.v2" becomes "T1.v2.dxf".
QString withDrawingSuffix(const QString &path)
{
    if (path.isEmpty() || QFileInfo(path).suffix().compare(u"dxf", Qt::CaseInsensitive) == 0)
        return path;
    return path + QStringLiteral(".dxf");
}

// Stores the chosen path in state, where the caller and later the drawing job pick it up. An unset
// dialog function gives an empty path and is therefore treated exactly like a cancelled dialog.
void choose_savepath(Ui::MAIN_DRAW &ui, PageState &state, const ui::SaveFileDialog &dialog)
{
    ui.plainTextEdit_messageboard->setPlainText(
        board::stamped(board::statusLine(board::note, QStringLiteral("选择保存位置"))));
    // The parent is looked up at each call because the central widget is handed out by
    // centralWidget() and may by now sit in a window other than the one it was built in.
    QWidget *parent = ui.centralwidget->window();
    // A cancelled dialog forgets the earlier path too: "查看结果" then finds no file.
    // The standard dialog adds the suffix itself, so that its overwrite
    // question names the real file; a name that still lacks it gets it here.
    state.conditiondiagram_path = withDrawingSuffix(
        dialog ? dialog(parent, saveDialogCaption,
                        ui::saveDialogStartPath(ui::SaveDialogKind::ConditionDrawing,
                                                saveDialogFileName),
                        saveDialogFilter)
               : QString());
    if (!state.conditiondiagram_path.isEmpty()) {
        ui.plainTextEdit_messageboard->appendPlainText(
            board::statusLine(board::done, QStringLiteral("选择完成")));
    } else {
        ui.plainTextEdit_messageboard->appendPlainText(
            board::statusLine(board::note, QStringLiteral("取消选择保存位置")));
    }
}

// Returns true only with is_data_right set and a non-empty path in state, which is what
// start_cad_thread relies on next. The check comes first so that nobody is asked for a file name
// for data that cannot be drawn.
bool check_before_draw(Ui::MAIN_DRAW &ui, PageState &state, const ui::SaveFileDialog &dialog)
{
    // The check is repeated for each drawing request, since the form may have been edited after
    // the last press of the check button.
    check_data(ui, state);
    if (!state.is_data_right) {
        ui.plainTextEdit_messageboard->appendPlainText(board::stamped(
            board::statusLine(board::failure, QStringLiteral("数据检查不通过，不可以绘制"))));
        // Leaves before choose_savepath, so a path chosen for an earlier drawing is still in state
        // after a failed check.
        return false;
    }
    choose_savepath(ui, state, dialog);
    if (state.conditiondiagram_path.isEmpty()) {
        ui.plainTextEdit_messageboard->appendPlainText(
            board::statusLine(board::note, QStringLiteral("取消绘制")));
        return false;
    }
    ui.plainTextEdit_messageboard->appendPlainText(board::stamped(
        board::statusLine(board::done,
                          QStringLiteral("数据检查通过，正在绘制工艺条件图（请勿进行其他操作）"))));
    return true;
}

// Reads the parameters afresh because check_data keeps its own set local. The result tells
// pushbutton_draw_on_clicked whether a job now runs: false makes it release the controls at once.
bool start_cad_thread(Ui::MAIN_DRAW &ui, const PageState &state, ConditionJobs &jobs)
{
    ConditionDiagramParams params;
    try {
        params = readConditionParams(ui);
    } catch (...) {
        // Taken once while the exception is current, then used for both the log and the board, so
        // the two show the same reason.
        const QString reason = current_error_text();
        log::moduleLogger().error(QStringLiteral("工艺条件图：读取绘图参数出错: ") + reason);
        ui.plainTextEdit_messageboard->appendPlainText(
            board::stamped(board::drawingFailureLine(reason)));
        return false;
    }
    return jobs.startDrawing(std::move(params), state.conditiondiagram_path);
}

ConditionPage::ConditionPage(QObject *parent)
    : QObject(parent)
    , m_ui(std::make_unique<Ui::MAIN_DRAW>())
    , m_mainDrawWindow(std::make_unique<QMainWindow>())
{
    // setupUi creates the widgets and fills the pointers in m_ui, so it has to precede everything
    // that uses them. init_main_ui runs before bind_control so that the starting values it writes
    // do not set off this page's handlers.
    m_ui->setupUi(m_mainDrawWindow.get());
    m_ready = init_main_ui(*m_ui);
    bind_control();
}

// Defaulted here rather than in the class because the unique_ptr members need the complete types
// of the form and the window to delete them.
ConditionPage::~ConditionPage() = default;

QWidget *ConditionPage::centralWidget() const
{
    return m_ui->centralwidget;
}

QTabWidget *ConditionPage::formTabs() const
{
    return m_ui->tabWidget;
}

void ConditionPage::pushbutton_draw_on_clicked()
{
    // Mode 2 is the busy state and 0 the idle one, the same pair that installConditionJobs passes
    // on for a job. It is set before the check so that the controls are already in that state
    // while the check and the save dialog run.
    set_control_ifdisabled(*m_ui, 2);
    bool started = false;
    // runGuarded would catch an exception too, but only after leaving this method, and the return
    // to idle below would be skipped. Catching here keeps started false and lets that step run.
    try {
        if (check_before_draw(*m_ui, m_state, m_hooks.dialogs.saveFile)) {
            // The hook is empty until something such as installConditionJobs sets it; a request
            // that passed the check then ends with a log warning and an idle page.
            if (m_hooks.start_cad_thread)
                started = m_hooks.start_cad_thread();
            else
                log::moduleLogger().warning(QStringLiteral("工艺条件图：没有可以启动的绘图任务"));
        }
    } catch (...) {
        log::moduleLogger().error(QStringLiteral("工艺条件图：绘制请求出错: ")
                                  + current_error_text());
    }
    // A started job keeps the page busy until it reports its end; without a
    // job the request is over and the page is idle again.
    if (!started)
        set_control_ifdisabled(*m_ui, 0);
}

void ConditionPage::pushbutton_check_on_clicked()
{
    check_data(*m_ui, m_state);
}

void ConditionPage::pushbutton_opendrawpic_on_clicked()
{
    if (m_hooks.start_opendrawpic)
        m_hooks.start_opendrawpic();
    else
        log::moduleLogger().warning(QStringLiteral("工艺条件图：没有可以启动的打开任务"));
}

void ConditionPage::pushbutton_how_set_kfbb_on_clicked()
{
    showHelp(QStringLiteral("3.2"), QStringLiteral("_1.4"));
}

void ConditionPage::pushButton_how_H_on_clicked()
{
    showHelp(QStringLiteral("3.3"), QStringLiteral("_1"));
}

// Prefers the help hook and falls back to a message box saying that help is unavailable. With
// neither hook set, the click has no visible effect.
void ConditionPage::showHelp(const QString &section, const QString &anchor)
{
    if (m_hooks.showHelp) {
        m_hooks.showHelp(section, anchor);
        return;
    }
    if (m_hooks.dialogs.message)
        m_hooks.dialogs.message(m_ui->centralwidget->window(), ui::MessageIcon::Information,
                                QStringLiteral("提示"), QStringLiteral("帮助功能不可用"));
}

void ConditionPage::bind_control()
{
    // This names the form object owned by m_ui, not a local copy, so the lambdas that capture it
    // by reference stay valid after this method returns.
    Ui::MAIN_DRAW &ui = *m_ui;
    // Every connection is direct, with this page as context: a handler runs
    // inside the write that fired it, and no connection outlives the page.
    auto plain = [this, &ui](auto *widget, auto signal, const char *name,
                             void (*handler)(Ui::MAIN_DRAW &)) {
        // The slot takes no arguments, so Qt drops whatever the signal carries; one helper thus
        // serves text, number and toggle signals, and the handler reads what it needs from the
        // form. The name is kept as a bare pointer and must be a string literal.
        connect(widget, signal, this,
                [&ui, name, handler] { runGuarded(name, [&] { handler(ui); }); });
    };
    // The state is read from the box when the handler runs, so the same helper works for clicked
    // and for toggled.
    auto checked = [this, &ui](QAbstractButton *box, auto signal, const char *name,
                               void (*handler)(Ui::MAIN_DRAW &, bool)) {
        connect(box, signal, this, [&ui, box, name, handler] {
            runGuarded(name, [&] { handler(ui, box->isChecked()); });
        });
    };
    auto action = [this](QAbstractButton *button, const char *name,
                         void (ConditionPage::*handler)()) {
        connect(button, &QAbstractButton::clicked, this,
                [this, name, handler] { runGuarded(name, [&] { (this->*handler)(); }); });
    };

    plain(ui.comboBox_D, &QComboBox::currentTextChanged, "combobox_d_on_textchanged",
          combobox_d_on_textchanged);
    // clicked fires for the user's click but not for setChecked() from code, so setting this box
    // or the next one in code does not run its handler.
    checked(ui.checkBox_RKSK_NUMFBU, &QAbstractButton::clicked, "checkbox_rksk_numfbu_on_clicked",
            checkbox_rksk_numfbu_on_clicked);
    checked(ui.checkBox_IF_noDZ, &QAbstractButton::clicked, "checkbox_if_nodz_on_clicked",
            checkbox_if_nodz_on_clicked);
    // toggled is used here, unlike the two boxes above: it also fires when code changes the state,
    // so the handler follows such changes too.
    checked(ui.checkBox_IF_autoDZ, &QAbstractButton::toggled, "checkbox_if_autodz_on_toggled",
            checkbox_if_autodz_on_toggled);
    plain(ui.comboBox_DZ_W, &QComboBox::currentTextChanged, "combobox_dz_w_on_textchanged",
          combobox_dz_w_on_textchanged);
    // Passing &QSpinBox::valueChanged without a cast needs Qt 6, where the signal has a single
    // overload.
    plain(ui.spinBox_NP, &QSpinBox::valueChanged, "spinbox_np_on_value_changed",
          spinbox_np_on_value_changed);
    plain(ui.spinBox_NF, &QSpinBox::valueChanged, "spinbox_nf_on_value_changed",
          spinbox_nf_on_value_changed);
    plain(ui.comboBox_HF, &QComboBox::currentTextChanged, "combobox_hf_on_value_changed",
          combobox_hf_on_value_changed);
    // textChanged also fires for setText() from code. A handler that changes another wired field
    // therefore runs that field's handler before its own write returns. Both HT fields share one
    // handler, which is not told which of them changed.
    plain(ui.lineEdit_HT_1, &QLineEdit::textChanged, "lineedit_ht_on_text_changed",
          lineedit_ht_on_text_changed);
    plain(ui.lineEdit_HT_2, &QLineEdit::textChanged, "lineedit_ht_on_text_changed",
          lineedit_ht_on_text_changed);
    plain(ui.lineEdit_HD, &QLineEdit::textChanged, "lineedit_hd_on_text_changed",
          lineedit_hd_on_text_changed);
    plain(ui.lineEdit_HB, &QLineEdit::textChanged, "lineedit_hb_on_text_changed",
          lineedit_hb_on_text_changed);
    plain(ui.lineEdit_H2, &QLineEdit::textChanged, "lineedit_h2_on_text_changed",
          lineedit_h2_on_text_changed);
    // H1 and h1 are two different fields whose names differ only by case, as do their handlers.
    // Swapping them still compiles, since the signatures are the same.
    plain(ui.lineEdit_H1, &QLineEdit::textChanged, "lineedit_H1_on_text_changed",
          lineedit_H1_on_text_changed);
    plain(ui.lineEdit_h1, &QLineEdit::textChanged, "lineedit_h1_on_text_changed",
          lineedit_h1_on_text_changed);
    plain(ui.spinBox_NR, &QSpinBox::valueChanged, "spinbox_nr_on_value_changed",
          spinbox_nr_on_value_changed);
    plain(ui.comboBox_HR, &QComboBox::currentTextChanged, "combobox_hr_on_value_changed",
          combobox_hr_on_value_changed);
    plain(ui.lineEdit_RK_FBU, &QLineEdit::textChanged, "lineEdit_RK_FBU_on_changed",
          lineEdit_RK_FBU_on_changed);
    action(ui.pushButton_draw, "pushbutton_draw_on_clicked",
           &ConditionPage::pushbutton_draw_on_clicked);
    action(ui.pushButton_check, "pushbutton_check_on_clicked",
           &ConditionPage::pushbutton_check_on_clicked);
    // The exit button ends the whole program, whatever other windows are open.
    connect(ui.pushButton_exit, &QAbstractButton::clicked, this,
            [] { runGuarded("pushButton_exit", [] { quitProgram(); }); });
    action(ui.pushButton_opendrawpic, "pushbutton_opendrawpic_on_clicked",
           &ConditionPage::pushbutton_opendrawpic_on_clicked);
    // Each of the five boxes has its own handler because no index is passed along; the number in
    // the widget and in the handler must be kept in step by hand.
    plain(ui.comboBox_tubeN1_DN, &QComboBox::currentTextChanged,
          "combobox_tuben1_dn_on_value_changed", combobox_tuben1_dn_on_value_changed);
    plain(ui.comboBox_tubeN2_DN, &QComboBox::currentTextChanged,
          "combobox_tuben2_dn_on_value_changed", combobox_tuben2_dn_on_value_changed);
    plain(ui.comboBox_tubeN3_DN, &QComboBox::currentTextChanged,
          "combobox_tuben3_dn_on_value_changed", combobox_tuben3_dn_on_value_changed);
    plain(ui.comboBox_tubeN4_DN, &QComboBox::currentTextChanged,
          "combobox_tuben4_dn_on_value_changed", combobox_tuben4_dn_on_value_changed);
    plain(ui.comboBox_tubeN5_DN, &QComboBox::currentTextChanged,
          "combobox_tuben5_dn_on_value_changed", combobox_tuben5_dn_on_value_changed);
    action(ui.pushButton_how_set_kfbb, "pushbutton_how_set_kfbb_on_clicked",
           &ConditionPage::pushbutton_how_set_kfbb_on_clicked);
    action(ui.pushButton_how_H, "pushButton_how_H_on_clicked",
           &ConditionPage::pushButton_how_H_on_clicked);
    // Only the weir-length button is wired: the pair is exclusive, so its
    // toggled fires on every switch between the two.
    plain(ui.radioButton_base_lw, &QAbstractButton::toggled, "radioButton_base_lw_on_toggled",
          radioButton_base_lw_on_toggled);
    plain(ui.comboBox_syplx, &QComboBox::currentTextChanged, "comboBox_syplx_on_textchanged",
          comboBox_syplx_on_textchanged);
    plain(ui.checkBox_IF_jky, &QAbstractButton::toggled, "checkBox_IF_jky_toggled",
          checkBox_IF_jky_toggled);
    plain(ui.checkBox_IF_no_tbcc, &QAbstractButton::toggled, "checkBox_IF_no_tbcc_toggled",
          checkBox_IF_no_tbcc_toggled);
    plain(ui.checkBox_IF_Wdsame, &QAbstractButton::toggled, "checkBox_IF_Wdsame_toggled",
          checkBox_IF_Wdsame_toggled);
    plain(ui.checkBox_IF_lwsame, &QAbstractButton::toggled, "checkBox_IF_lwsame_toggled",
          checkBox_IF_lwsame_toggled);
    plain(ui.lineEdit_Wd1, &QLineEdit::textChanged, "lineEdit_Wd1_textChanged",
          lineEdit_Wd1_textChanged);
    plain(ui.lineEdit_Wd2, &QLineEdit::textChanged, "lineEdit_Wd2_textChanged",
          lineEdit_Wd2_textChanged);
    plain(ui.lineEdit_lw1, &QLineEdit::textChanged, "lineEdit_lw1_textChanged",
          lineEdit_lw1_textChanged);
    plain(ui.lineEdit_lw2, &QLineEdit::textChanged, "lineEdit_lw2_textChanged",
          lineEdit_lw2_textChanged);
    plain(ui.checkBox_IF_no_th, &QAbstractButton::toggled, "checkBox_IF_no_th_toggled",
          checkBox_IF_no_th_toggled);
    plain(ui.checkBox_IF_Thsame, &QAbstractButton::toggled, "checkBox_IF_Thsame_toggled",
          checkBox_IF_Thsame_toggled);
    plain(ui.lineEdit_cylinder_th, &QLineEdit::textChanged, "lineEdit_cylinder_th_changed",
          lineEdit_cylinder_th_changed);
    plain(ui.pushButton_clean_input, &QAbstractButton::clicked, "pushButton_clean_input_clicked",
          pushButton_clean_input_clicked);
}

// Gives the page its job object and sets the two hooks that the draw and open buttons call. The
// page owns the job object as its QObject parent, so the returned pointer must not be deleted by
// the caller.
ConditionJobs *installConditionJobs(ConditionPage &page)
{
    // A second call finds the first job object and returns it, leaving the hooks alone. Without
    // this, the page would carry two job objects and the hooks would move to the newer one.
    if (auto *existing = page.findChild<ConditionJobs *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    Ui::MAIN_DRAW &ui = page.ui();
    // The callback turns busy into mode 2 and its end into mode 0. This is how the page becomes
    // idle again after pushbutton_draw_on_clicked has left it busy for a started job.
    auto *jobs = new ConditionJobs({ui.plainTextEdit_messageboard,
                                    [&ui](bool busy) { set_control_ifdisabled(ui, busy ? 2 : 0); }},
                                   &page);
    page.hooks().start_cad_thread = [&page, jobs] {
        // The state is read at the moment of the call, so the job gets the path chosen just before
        // in check_before_draw.
        return start_cad_thread(page.ui(), page.state(), *jobs);
    };
    page.hooks().start_opendrawpic = [jobs] { jobs->start_opendrawpic(); };
    // The next save dialog opens where the last drawing was written.
    QObject::connect(jobs, &ConditionJobs::drawingFinished, &page, [jobs](bool saved) {
        // An unsaved drawing leaves the remembered save location unchanged.
        if (saved)
            ui::noteSavedFile(ui::SaveDialogKind::ConditionDrawing, jobs->lastSavedPath());
    });
    return jobs;
}

} // namespace kolmira::condition
