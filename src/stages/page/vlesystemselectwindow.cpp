// SPDX-License-Identifier: GPL-3.0-or-later
#include "vlesystemselectwindow.h"

#include "vlelog.h"
#include "vletablewriter.h"

#include "UI/dialogkeys.h"
#include "UI/fonts.h"
#include "common/error.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace kolmira::stages {

// Lets the user choose a built-in binary system, shows where its data come from and copies its
// points into the table. The combo box holds only names; both the source display and the confirm
// handler look the current name up in vle_data. The constructor therefore has to fill vle_data
// before bind_signals, which already makes the first lookup, and setup_ui has to come before both
// because it creates the widgets. Confirming writes the points and closes the window, while an
// unknown name leaves it open.
VLESystemSelectWindow::VLESystemSelectWindow(QWidget *parent, QTableWidget *vleTable)
    : QMainWindow(parent)
    , m_table(vleTable)
{
    setup_ui();
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(450, 230);
    setWindowTitle(QStringLiteral("选择内置的VLE数据"));
    vle_data = stages::vle_data();
    bind_signals();
}

void VLESystemSelectWindow::setup_ui()
{
    auto *central = new QWidget(this);
    setCentralWidget(central);
    auto *layout = new QVBoxLayout(central);
    layout->setSpacing(15);
    layout->setContentsMargins(25, 25, 25, 25);

    QFont main_font;
    // Without a loaded family the default-constructed font stays in use.
    if (const std::optional<QString> family = ui::load_fonts(QStringLiteral("b")))
        main_font = QFont(*family);
    // Weight and size are set after the family, since assigning a new QFont above would discard
    // them.
    main_font.setBold(true);
    main_font.setPointSize(9);

    label = new QLabel(QStringLiteral("请选择二元物系："), central);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(main_font);
    layout->addWidget(label);

    combobox_system = new QComboBox(central);
    combobox_system->addItems(vleSystemNames());
    // The change signal is not connected yet, so this choice does not reach on_system_changed.
    combobox_system->setCurrentText(defaultVleSystem());
    combobox_system->setFont(main_font);
    combobox_system->setMinimumHeight(30);
    layout->addWidget(combobox_system);

    lineedit_source = new QTextEdit(central);
    lineedit_source->setReadOnly(true);
    lineedit_source->setFont(main_font);
    lineedit_source->setPlaceholderText(QStringLiteral("数据来源"));
    lineedit_source->setMinimumHeight(45);
    lineedit_source->setMaximumHeight(80);
    lineedit_source->setAlignment(Qt::AlignLeft);
    lineedit_source->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The palette is a copy, so the colours take effect only through setPalette below. Placeholder
    // and text get the same grey, which keeps the source looking like a side note.
    QPalette palette = lineedit_source->palette();
    palette.setColor(QPalette::PlaceholderText, QColor(128, 128, 128));
    palette.setColor(QPalette::Text, QColor(128, 128, 128));
    lineedit_source->setPalette(palette);
    lineedit_source->setStyleSheet(QStringLiteral("\n"
                                                  "            QTextEdit {\n"
                                                  "                padding: 5px;\n"
                                                  "                border: 1px solid #c0c0c0;\n"
                                                  "                background-color: white;\n"
                                                  "                border-radius: 2px;\n"
                                                  "            }\n"
                                                  "        "));
    layout->addWidget(lineedit_source);

    auto *buttons = new QHBoxLayout();
    // The stretches before and after the buttons share the spare width and so keep the pair
    // centred.
    buttons->addStretch();
    pushbutton_confirm = new QPushButton(QStringLiteral("确认"), central);
    pushbutton_cancel = new QPushButton(QStringLiteral("取消"), central);
    for (QPushButton *b : {pushbutton_confirm, pushbutton_cancel}) {
        b->setFixedSize(100, 35);
        b->setFont(main_font);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
}

void VLESystemSelectWindow::bind_signals()
{
    connect(pushbutton_confirm, &QPushButton::clicked, this,
            &VLESystemSelectWindow::on_confirm_clicked);
    connect(pushbutton_cancel, &QPushButton::clicked, this, &QWidget::close);
    ui::useDialogKeys(this, pushbutton_confirm, pushbutton_cancel);
    connect(combobox_system, &QComboBox::currentTextChanged, this,
            &VLESystemSelectWindow::on_system_changed);
    // The default system was selected before the signal was connected, so its source has to be
    // filled in by hand once.
    update_source_display();
}

void VLESystemSelectWindow::on_system_changed(const QString &)
{
    update_source_display();
}

void VLESystemSelectWindow::update_source_display()
{
    const QString selected_system = combobox_system->currentText();
    // The tooltip carries the full text too, as the box is at most 80 pixels high and a long
    // source has to be scrolled.
    if (const VleSystem *system = findVleSystem(vle_data, selected_system)) {
        lineedit_source->setToolTip(system->source);
        lineedit_source->setPlainText(system->source);
    } else {
        // Both are cleared so that the source of the previous system does not stay beside a name
        // that has no data.
        lineedit_source->setPlainText(QString());
        lineedit_source->setToolTip(QString());
    }
}

QString VLESystemSelectWindow::get_selected_system() const
{
    return combobox_system->currentText();
}

void VLESystemSelectWindow::on_confirm_clicked()
{
    const QString name = combobox_system->currentText();
    // The pointer leads into vle_data, so the catalogue must not change while the points are being
    // written.
    const VleSystem *system = findVleSystem(vle_data, name);
    if (!system) {
        vleLogger().warning(QStringLiteral("未找到系统 ") + name + QStringLiteral(" 的数据"));
        return;
    }
    set_vle_data_to_main_table(system->equilibrium_data);
    close();
}

void VLESystemSelectWindow::set_vle_data_to_main_table(
    const std::vector<std::pair<double, double>> &equilibrium_data)
{
    // This runs from a button's click, and an exception must not travel through Qt's event
    // handling, so it ends here in the log.
    try {
        if (!m_table)
            return;
        // clearContents removes the items but keeps the row and column counts and the headers,
        // whereas writeVleTable would size the table to the rows it is given.
        if (equilibrium_data.empty()) {
            m_table->clearContents();
            return;
        }
        writeVleTable(m_table, vleRows(equilibrium_data));
    } catch (...) {
        vleLogger().error(QStringLiteral("设置VLE数据到表格时出错: ") + current_error_text());
    }
}

} // namespace kolmira::stages
