// SPDX-License-Identifier: GPL-3.0-or-later
// The window in which the user picks one of the built-in binary systems and
// copies its points into the graphical page's VLE table.
//
// The page makes it once, on the first press of "选择内置数据", with itself as
// parent and its table, and shows it at every press; closing only hides it,
// so the next opening shows the last choice. Modal for the whole application,
// fixed at 450 x 230. Enter and Esc as in a dialog: Enter presses the focused
// button, or "确认"; Esc presses "取消".
#pragma once

#include "stages/check/vledata.h"

#include <QMainWindow>
#include <QPointer>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QTextEdit;

namespace kolmira::stages {

class VLESystemSelectWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit VLESystemSelectWindow(QWidget *parent = nullptr, QTableWidget *vleTable = nullptr);

    QLabel *label = nullptr;
    QComboBox *combobox_system = nullptr;
    QTextEdit *lineedit_source = nullptr; // a read-only multi-line box
    QPushButton *pushbutton_confirm = nullptr;
    QPushButton *pushbutton_cancel = nullptr;

    // 获取选择的系统
    QString get_selected_system() const;

    // Writes the points into the table (nothing when the window has no
    // table); logs its own failures.
    void set_vle_data_to_main_table(const std::vector<std::pair<double, double>> &equilibrium_data);

    // Handlers of the window's own widgets (connected by bind_signals).
    void on_confirm_clicked();
    // 系统选择改变时的处理
    void on_system_changed(const QString &text);
    // 更新来源显示
    void update_source_display();

private:
    void setup_ui();
    void bind_signals();

    VleCatalogue vle_data; // this window's own copy
    QPointer<QTableWidget> m_table;
};

} // namespace kolmira::stages
