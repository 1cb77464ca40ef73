// SPDX-License-Identifier: GPL-3.0-or-later
#include "tbmainwindow.h"

#include "pagehandlers.h"

#include "common/appexit.h"
#include "common/error.h"

#include "UI/main_draw_tb_form.h"
#include "UI/resourcesmanager.h"

#include <QEvent>

#include <utility>

namespace kolmira::tray {

namespace {

// Takes over every press of any mouse button on a help label, the second
// press of a double click included; the label's own handling never runs.
class HelpLinkFilter : public QObject
{
public:
    HelpLinkFilter(std::function<void()> onPress, QObject *parent)
        : QObject(parent)
        , m_onPress(std::move(onPress))
    {}

    // Qt reports a double click as press, release, double click, release, so two quick clicks call
    // m_onPress twice. Every other event, such as hover and release, answers false and goes on to
    // the label, which keeps its hover colours working.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::MouseButtonPress
            && event->type() != QEvent::MouseButtonDblClick)
            return false;
        m_onPress();
        return true;
    }

private:
    std::function<void()> m_onPress;
};

// Runs one handler; whatever goes wrong ends that handler only and is logged,
// never carried out of the signal.
template<typename Handler>
void runGuarded(const log::Logger &logger, const char *name, Handler &&handler)
{
    // Handlers are called from inside Qt's signal and event dispatch, through which an exception
    // must not pass. The error text is fetched within the catch block, while the exception is
    // still the current one.
    try {
        handler();
    } catch (...) {
        logger.error(QStringLiteral("塔板布置图：") + QLatin1String(name)
                     + QStringLiteral(" 出错: ") + current_error_text());
    }
}

} // namespace

tbMainWindow::tbMainWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_ui(std::make_unique<Ui::MAIN_DRAW_TB>())
{
    // The form's tab marks and the page's pictures are compiled-in resources.
    initIconResources();
    m_ui->setupUi(this);
    // The widgets must exist before their start values are written. A false answer does not stop
    // the constructor: the signals are still wired, and the owner learns of the failure from
    // isReady().
    m_ready = tb_init_main_ui(*m_ui);
    tb_bind_control();
}

// Defaulted here and not in the header, because deleting the form through unique_ptr needs its
// complete type, which the header only declares.
tbMainWindow::~tbMainWindow() = default;

QWidget *tbMainWindow::widget() const
{
    return m_ui->centralwidget;
}

void tbMainWindow::on_help_label_clicked(const QString &label_type)
{
    if (m_hooks.showHelp) {
        QString anchor;
        if (label_type == u"yiliuqu")
            anchor = QStringLiteral("_1");
        else if (label_type == u"else")
            anchor = QStringLiteral("_5");
        m_hooks.showHelp(QStringLiteral("4.2"), anchor);
        return;
    }
    // The central widget is shown inside another window, so the box takes that window as its
    // parent and not this one, which is never shown.
    if (m_hooks.dialogs.message)
        m_hooks.dialogs.message(m_ui->centralwidget->window(), ui::MessageIcon::Information,
                                QStringLiteral("提示"), QStringLiteral("帮助功能暂不可用"));
}

void tbMainWindow::tb_pushbutton_check_on_clicked()
{
    tb_check_data(*m_ui, m_state);
}

void tbMainWindow::tb_bind_control()
{
    Ui::MAIN_DRAW_TB &ui = *m_ui;
    const log::Logger &logger = m_state.logger;
    // Every connection is direct, with this page as context: a handler runs
    // inside the write that fired it, and no connection outlives the page.
    auto plain = [this, &ui, &logger](auto *widget, auto signal, const char *name,
                                      void (*handler)(Ui::MAIN_DRAW_TB &)) {
        // The lambda takes no arguments, so the new text or index a signal carries is dropped and
        // a handler reads what it needs from the form. The captured references name the form and
        // the logger themselves, not this method's locals; name is kept as a bare pointer, so it
        // must be a string literal.
        connect(widget, signal, this,
                [&ui, &logger, name, handler] { runGuarded(logger, name, [&] { handler(ui); }); });
    };
    auto hook = [this, &logger](QAbstractButton *button, const char *name,
                                std::function<void()> TrayPageHooks::*member) {
        connect(button, &QAbstractButton::clicked, this, [this, &logger, name, member] {
            // The hook is looked up at each press and not when the button is wired: the
            // constructor wires while the hooks are still empty, and an owner may install or
            // replace one later through hooks().
            if (const auto &handler = m_hooks.*member)
                runGuarded(logger, name, handler);
        });
    };
    auto helpLink = [this, &logger](QLabel *label, const QString &labelType) {
        // A QLabel has no clicked signal, so an event filter stands in for one. The filter is a
        // child of the page and is deleted with it.
        label->installEventFilter(new HelpLinkFilter(
            [this, &logger, labelType] {
                runGuarded(logger, "on_help_label_clicked",
                           [&] { on_help_label_clicked(labelType); });
            },
            this));
    };

    // "退出" ends the whole program, whatever other windows are open, once
    // running jobs have had their time to finish.
    connect(ui.tb_pushButton_exit, &QAbstractButton::clicked, this,
            [&logger] { runGuarded(logger, "tb_pushButton_exit", [] { quitProgram(); }); });
    // clicked comes from a press, not from setChecked() in code. textChanged and
    // currentTextChanged below also fire when code changes the value, so a handler that writes a
    // watched field runs that field's handler before its own next statement.
    plain(ui.tb_checkBox_IF_auto_tbfk, &QAbstractButton::clicked, "on_if_auto_tbfk_clicked",
          on_if_auto_tbfk_clicked);
    plain(ui.tb_comboBox_hole_layout, &QComboBox::currentTextChanged, "on_hole_layout_changed",
          on_hole_layout_changed);
    plain(ui.tb_comboBox_D, &QComboBox::currentTextChanged, "on_D_changed", on_D_changed);
    plain(ui.checkBox_IF_auto_ws_same, &QAbstractButton::clicked, "on_if_auto_ws_same_clicked",
          on_if_auto_ws_same_clicked);
    plain(ui.tb_lineEdit_yly_frt_Ws, &QLineEdit::textChanged, "on_yly_frt_Ws_changed",
          on_yly_frt_Ws_changed);
    plain(ui.tb_lineEdit_lw, &QLineEdit::textChanged, "on_lw_chanded", on_lw_chanded);
    plain(ui.tb_lineEdit_Wd, &QLineEdit::textChanged, "on_wd_chanded", on_wd_chanded);
    plain(ui.tb_radioButton_base_lw, &QAbstractButton::clicked, "on_base_lw_clicked",
          on_base_lw_clicked);
    plain(ui.tb_radioButton_base_wd, &QAbstractButton::clicked, "on_base_wd_clicked",
          on_base_wd_clicked);
    // Wired by hand because the check needs the page state as well as the form, and plain() only
    // takes handlers that work on the form.
    connect(ui.tb_pushButton_check, &QAbstractButton::clicked, this, [this, &logger] {
        runGuarded(logger, "tb_pushbutton_check_on_clicked",
                   [this] { tb_pushbutton_check_on_clicked(); });
    });
    hook(ui.tb_pushButton_draw, "tb_pushbutton_draw_on_clicked",
         &TrayPageHooks::tb_pushbutton_draw_on_clicked);
    hook(ui.tb_pushButton_opendrawpic, "tb_pushbutton_opendrawpic_on_clicked",
         &TrayPageHooks::tb_pushbutton_opendrawpic_on_clicked);
    plain(ui.tb_pushButton_clean_input, &QAbstractButton::clicked, "tb_clean_input", tb_clean_input);
    // The keys must match those compared in on_help_label_clicked(); a misspelt one would open the
    // section without its anchor.
    helpLink(ui.label_yiliuqu, QStringLiteral("yiliuqu"));
    helpLink(ui.label_else, QStringLiteral("else"));
    // The start state calls this function and update_tb_svg() itself, since no signal is wired at
    // that time; these last two connections keep the tab style and the pictures in step
    // afterwards.
    plain(ui.tb_tabWidget, &QTabWidget::currentChanged, "update_tb_tabWidget_font",
          update_tb_tabWidget_font);
    plain(ui.tb_comboBox_taban_fenkuai, &QComboBox::currentTextChanged, "update_tb_svg",
          update_tb_svg);
}

} // namespace kolmira::tray
