// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog that announces a newer version before the main window exists.
//
// "确认" acknowledges the update (hidden when the update is forced),
// "前往官网" opens the product's web site and closes the dialog; a close
// request from the title bar counts as "确认", Esc rejects. Every text the
// service sent is shown as plain text, and capped, so that an answer can
// neither inject markup nor push the buttons out of the fixed-size dialog.
// The heading and the lines around the change notes keep their whole height;
// the notes wrap and scroll in the room that is left, so every line of a long
// note can be reached.
#pragma once

#include "settings.h"
#include "updatequery.h"

#include <QDialog>

#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;

namespace kolmira::update {

class UpdateDialog : public QDialog
{
    Q_OBJECT

public:
    // The longest version and change-note texts shown.
    static constexpr qsizetype maxVersionChars = 64;
    static constexpr qsizetype maxChangelogChars = 2000;

    // The offer as readAnswer() read it. The dialog is not shown; the caller
    // makes it modal and runs it.
    UpdateDialog(const UpdateInfo &update_info, const UpdateSettings &settings,
                 QWidget *parent = nullptr);

    const UpdateInfo update_info;
    // "confirm" or "website" once the user has chosen; none after Esc.
    std::optional<QString> result_action;

    QString regular_font_family;
    QString bold_font_family;

    QLabel *title_label = nullptr;
    QLabel *current_version_label = nullptr;
    QLabel *latest_version_label = nullptr;
    QLabel *force_update_label = nullptr;
    QLabel *changelog_label = nullptr;
    QScrollArea *changelog_area = nullptr; // holds changelog_label
    QLabel *tip_label = nullptr;
    QPushButton *confirm_btn = nullptr;
    QPushButton *website_btn = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void init_ui();
    void setup_fonts();
    void create_widgets();
    void setup_layout();
    void apply_styles();
    void center_window();
    void on_confirm();
    void on_website();

    QUrl m_websiteUrl;
    std::function<bool(const QUrl &)> m_openWebsite;
    ui::MessageBox m_message;
};

} // namespace kolmira::update
