// SPDX-License-Identifier: GPL-3.0-or-later
// The small window shown while the start-up update check runs.
//
// Constructing it starts the check: 50 ms later the connectivity test, on
// its answer 100 ms later the update query, then one outcome, after which
// the window closes and leaves its result word in update_result:
// "network_error", "no_update", "error", "continue" or "exit". A window
// closed before an outcome leaves none. Every step runs in the GUI thread;
// the workers report through queued signals. A status longer than its line
// wraps, and the window grows to show it whole.
#pragma once

#include "settings.h"
#include "updatequery.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QProgressBar;

namespace kolmira::update {

class NetworkChecker;
class UpdateChecker;

class UpdateCheckerWindow : public QWidget
{
    Q_OBJECT

public:
    explicit UpdateCheckerWindow(const UpdateSettings &settings, QWidget *parent = nullptr);
    // Stops and joins the workers that still run.
    ~UpdateCheckerWindow() override;

    std::optional<QString> update_result;

    QString regular_font_family;
    QString bold_font_family;

    QLabel *title_label = nullptr;
    QLabel *status_label = nullptr;
    QProgressBar *progress_bar = nullptr;

    NetworkChecker *network_checker = nullptr;
    UpdateChecker *update_checker = nullptr;

private:
    void init_ui();
    void setup_fonts();
    void create_widgets();
    void setup_layout();
    void apply_styles();
    void center_window();
    void start_update_check();
    void _start_network_check();
    void _on_network_check_complete(bool network_ok);
    void _start_actual_update_check();
    void stop_update_checker();
    void show_update_dialog(const UpdateInfo &update_info);
    void show_no_update();
    void show_error(const QString &error_msg);

    void showFinished(const QString &status, const QString &result, int closeAfterMs);
    void fitToStatus();

    UpdateSettings m_settings;
};

} // namespace kolmira::update
