// SPDX-License-Identifier: GPL-3.0-or-later
#include "updatecheckerwindow.h"

#include "networkchecker.h"
#include "updatechecker.h"
#include "updatedialog.h"
#include "updatelog.h"
#include "updatequery.h"
#include "windowlook.h"

#include "common/error.h"
#include "common/log.h"

#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace kolmira::update {

UpdateCheckerWindow::UpdateCheckerWindow(const UpdateSettings &settings, QWidget *parent)
    : QWidget(parent)
    , m_settings(settings)
{
    setup_fonts();
    init_ui();
    start_update_check();
}

UpdateCheckerWindow::~UpdateCheckerWindow()
{
    retire(update_checker);
    retire(network_checker);
}

void UpdateCheckerWindow::init_ui()
{
    setWindowTitle(QStringLiteral("Kolmira 更新检查器"));
    setFixedSize(300, 200);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    // Closing this window, the only one at start-up, must not end the
    // program: the main window comes after it.
    setAttribute(Qt::WA_QuitOnClose, false);
    center_window();
    create_widgets();
    setup_layout();
    apply_styles();
}

void UpdateCheckerWindow::setup_fonts()
{
    const FontFamilies families = windowFontFamilies();
    regular_font_family = families.regular;
    bold_font_family = families.bold;
}

void UpdateCheckerWindow::create_widgets()
{
    title_label = new QLabel(this);
    title_label->setTextFormat(Qt::PlainText);
    title_label->setText(QStringLiteral("Kolmira 更新检查"));
    title_label->setFont(QFont(bold_font_family, 12, QFont::Bold));
    title_label->setAlignment(Qt::AlignCenter);

    status_label = new QLabel(this);
    // The status line shows the service's error texts: never as rich text.
    status_label->setTextFormat(Qt::PlainText);
    status_label->setText(QStringLiteral("正在检查更新..."));
    status_label->setFont(QFont(regular_font_family, 10));
    status_label->setAlignment(Qt::AlignCenter);

    progress_bar = new QProgressBar(this);
    progress_bar->setRange(0, 0);
}

void UpdateCheckerWindow::setup_layout()
{
    auto *layout = new QVBoxLayout;
    layout->addWidget(title_label);
    layout->addWidget(status_label);
    layout->addWidget(progress_bar);
    setLayout(layout);
}

void UpdateCheckerWindow::apply_styles()
{
    title_label->setStyleSheet(QStringLiteral("color: #2E86AB; margin: 20px;"));
    status_label->setStyleSheet(QStringLiteral("color: #666; margin: 10px;"));
    progress_bar->setStyleSheet(QStringLiteral("QProgressBar {\n"
                                               "    border: 2px solid #E0E0E0;\n"
                                               "    border-radius: 5px;\n"
                                               "    text-align: center;\n"
                                               "    margin: 20px;\n"
                                               "}\n"
                                               "QProgressBar::chunk {\n"
                                               "    background-color: #3498DB;\n"
                                               "    border-radius: 3px;\n"
                                               "}"));
    setStyleSheet(QStringLiteral("QWidget {\n    background-color: white;\n    font-family: ")
                  + cssString(regular_font_family) + QStringLiteral(";\n}"));
}

void UpdateCheckerWindow::center_window()
{
    centreOnPrimaryScreen(this);
}

void UpdateCheckerWindow::start_update_check()
{
    status_label->setText(QStringLiteral("正在检查网络连接..."));
    progress_bar->setRange(0, 0);
    QTimer::singleShot(std::max(0, m_settings.networkStartDelayMs), this,
                       &UpdateCheckerWindow::_start_network_check);
}

void UpdateCheckerWindow::_start_network_check()
{
    network_checker = new NetworkChecker(m_settings);
    connect(network_checker, &NetworkChecker::network_result, this,
            &UpdateCheckerWindow::_on_network_check_complete);
    network_checker->start();
}

void UpdateCheckerWindow::_on_network_check_complete(bool network_ok)
{
    if (network_ok) {
        status_label->setText(QStringLiteral("网络连接正常，正在检查更新..."));
        QTimer::singleShot(std::max(0, m_settings.queryStartDelayMs), this,
                           &UpdateCheckerWindow::_start_actual_update_check);
        return;
    }
    status_label->setStyleSheet(QStringLiteral("color: #E74C3C; margin: 10px; font-weight: bold;"));
    showFinished(QStringLiteral("网络连接失败，无法检查更新，即将退出软件"),
                 QStringLiteral("network_error"), m_settings.failureCloseMs);
}

void UpdateCheckerWindow::_start_actual_update_check()
{
    status_label->setText(QStringLiteral("正在检查更新..."));
    update_checker = new UpdateChecker(m_settings.appId, m_settings.currentVersion, m_settings);
    connect(update_checker, &UpdateChecker::update_found, this,
            &UpdateCheckerWindow::show_update_dialog);
    connect(update_checker, &UpdateChecker::no_update, this, &UpdateCheckerWindow::show_no_update);
    connect(update_checker, &UpdateChecker::error_occurred, this, &UpdateCheckerWindow::show_error);
    update_checker->start();
}

void UpdateCheckerWindow::stop_update_checker()
{
    if (update_checker && update_checker->isRunning())
        update_checker->stop();
}

void UpdateCheckerWindow::show_update_dialog(const UpdateInfo &update_info)
{
    stop_update_checker();
    // Built before the window hides, so that an answer the dialog cannot
    // show ends as a failed query on the still visible status line.
    std::unique_ptr<UpdateDialog> dialog;
    try {
        dialog = std::make_unique<UpdateDialog>(update_info, m_settings, this);
    } catch (...) {
        show_error(current_error_text());
        return;
    }
    hide();
    dialog->setWindowModality(Qt::ApplicationModal);
    const int code = dialog->exec();
    if (code == QDialog::Accepted)
        update_result = update_info.forced ? QStringLiteral("exit") : QStringLiteral("continue");
    else
        update_result = QStringLiteral("exit");
    dialog.reset();
    close();
}

void UpdateCheckerWindow::show_no_update()
{
    stop_update_checker();
    showFinished(QStringLiteral("已是最新版本，正在进入软件"), QStringLiteral("no_update"),
                 m_settings.noUpdateCloseMs);
}

void UpdateCheckerWindow::show_error(const QString &error_msg)
{
    logger().error(QStringLiteral("显示错误信息: ") + error_msg);
    stop_update_checker();
    showFinished(QStringLiteral("检查更新失败: ") + error_msg, QStringLiteral("error"),
                 m_settings.failureCloseMs);
}

void UpdateCheckerWindow::showFinished(const QString &status, const QString &result,
                                       int closeAfterMs)
{
    // A failure's reason is the one thing the user can act on: it is shown
    // whole, over as many lines as it takes, with the window grown to hold
    // them. The tooltip repeats a text that needs more than one line (the
    // update log has it too). A few pixels of the sheet's white margin may
    // take the glyphs' edges of a line that just fits.
    const bool oneLine = QFontMetrics(status_label->font()).horizontalAdvance(status)
                         <= status_label->contentsRect().width() + 4;
    status_label->setWordWrap(!oneLine);
    status_label->setText(status);
    status_label->setToolTip(oneLine ? QString() : status);
    fitToStatus();
    progress_bar->setRange(0, 1);
    progress_bar->setValue(1);
    update_result = result;
    QTimer::singleShot(std::max(0, closeAfterMs), this, &QWidget::close);
}

void UpdateCheckerWindow::fitToStatus()
{
    QLayout *box = layout();
    if (!box)
        return;
    // The width stays; the height is what the wrapped lines need, never less
    // than the window's own and never more than the screen holds.
    int needed = box->hasHeightForWidth() ? box->totalHeightForWidth(width())
                                          : box->totalSizeHint().height();
    if (const QScreen *screen = this->screen())
        needed = std::min(needed, screen->availableGeometry().height());
    if (needed <= height())
        return;
    setFixedSize(width(), needed);
    box->activate();
    center_window();
}

} // namespace kolmira::update
