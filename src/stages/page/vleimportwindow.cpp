// SPDX-License-Identifier: GPL-3.0-or-later
#include "vleimportwindow.h"

#include "vlelog.h"
#include "vletablewriter.h"

#include "UI/busywork.h"
#include "UI/dialogkeys.h"
#include "UI/savefolders.h"
#include "common/error.h"
#include "ooxml/workbookreader.h"
#include "stages/check/vleimport.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>

namespace kolmira::stages {

namespace {

// Takes VLE points from a workbook chosen by the user to the page's table. The upload button
// starts on_select_excel_file, which reads the sheet, validates the matrix, has importRows pick
// the points and passes them to the table writer. A failure on the way to the points is thrown
// through refuse and ends in that handler's one catch, before the table is touched. The
// arrangement is taken from the combo box, which has to keep its value until the points are
// picked.
const QString boxTitle = QStringLiteral("通过Excel导入VLE");

// Logs the message and fails with it.
[[noreturn]] void refuse(const QString &message)
{
    vleLogger().error(message);
    throw Error(message);
}

} // namespace

VLEImportWindow::VLEImportWindow(QWidget *parent, QTableWidget *vleTable)
    : QMainWindow(parent)
    , m_table(vleTable)
{
    ui.setupUi(this);
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(400, 200);
    ui.combobox_data_arrangement->setCurrentText(arrangementVertical);
    bind_signals();
}

// Needs the widgets that setupUi creates, so the constructor calls it last.
void VLEImportWindow::bind_signals()
{
    connect(ui.pushbutton_upld_xlsx, &QPushButton::clicked, this,
            &VLEImportWindow::on_select_excel_file);
    connect(ui.pushbutton_cancel, &QPushButton::clicked, this, &QWidget::close);
    ui::useDialogKeys(this, ui.pushbutton_upld_xlsx, ui.pushbutton_cancel);
}

QString VLEImportWindow::get_data_arrangement() const
{
    // The qualifier is needed: inside the class the bare name finds this member, which takes no
    // argument.
    return stages::get_data_arrangement(ui.combobox_data_arrangement->currentText());
}

VleMatrix VLEImportWindow::read_excel_to_matrix(const QString &file_path, QString *note)
{
    // A large or hostile workbook may take a moment: the window stays painted
    // under a busy cursor meanwhile.
    ooxml::SheetRead sheet;
    // The lambda fills the local sheet by reference, so sheet is looked at only after runBusy has
    // returned.
    ui::runBusy([&] { sheet = ooxml::readFirstSheet(file_path); });
    if (!sheet.error.isEmpty())
        refuse(QStringLiteral("读取Excel文件失败: ") + sheet.error);
    const QString arrangement = ui.combobox_data_arrangement->currentText();
    // The note is made before the matrix is validated; the caller holds it back until the import
    // is through.
    if (note)
        *note = truncationNote(sheet.grid, arrangement);
    return readMatrix(sheet.grid, arrangement);
}

void VLEImportWindow::validate_data_matrix(const VleMatrix &data_matrix)
{
    // An empty optional means the shape is acceptable; a message is the reason for refusal.
    if (const std::optional<QString> message = stages::validate_data_matrix(data_matrix))
        refuse(*message);
}

void VLEImportWindow::on_select_excel_file()
{
    const QString file_path = m_dialogs.openFile(this, QStringLiteral("选择Excel文件"),
                                                 ui::openDialogStartFolder(
                                                     ui::SaveDialogKind::VleWorkbook),
                                                 QStringLiteral("Excel文件 (*.xlsx)"));
    if (file_path.isEmpty())
        return;
    // The next import starts where this file lies, whatever it holds: a
    // workbook refused for its content is mended beside its fellows.
    ui::noteOpenedFile(ui::SaveDialogKind::VleWorkbook, file_path);
    // Declared outside the try block because it is shown after it; a failed import returns first
    // and drops it.
    QString note;
    try {
        const VleMatrix data_matrix = read_excel_to_matrix(file_path, &note);
        validate_data_matrix(data_matrix);
        const QString arrangement = ui.combobox_data_arrangement->currentText();
        QString why;
        const std::optional<VleMatrix> points = importRows(data_matrix, arrangement, &why);
        // No points means importRows has put its reason in why.
        if (!points)
            refuse(why);
        set_data_to_tablewidget_matrix(*points, arrangement);
    } catch (...) {
        const QString text = current_error_text();
        vleLogger().error(QStringLiteral("处理Excel文件时出错: ") + text);
        m_dialogs.message(this, ui::MessageIcon::Warning, boxTitle, text);
        return;
    }
    // By now this window has been closed, so the box is placed over the parent where there is one.
    if (!note.isEmpty())
        m_dialogs.message(parentWidget() ? parentWidget() : this, ui::MessageIcon::Information,
                          boxTitle, note);
}

void VLEImportWindow::set_data_to_tablewidget_matrix(const VleMatrix &data_matrix, const QString &)
{
    try {
        // The QPointer turns null by itself when the table is destroyed, so this also covers a
        // table that has gone since construction.
        if (!m_table)
            refuse(QStringLiteral("未找到主窗口的tableWidget"));
        writeVleTable(m_table, data_matrix);
    } catch (...) {
        vleLogger().error(QStringLiteral("设置数据到tableWidget时出错: ") + current_error_text());
    }
    close();
}

void VLEImportWindow::closeEvent(QCloseEvent *event)
{
    // Closing does not destroy the combo box, so without this the next opening would show the last
    // arrangement.
    ui.combobox_data_arrangement->setCurrentText(arrangementVertical);
    QMainWindow::closeEvent(event);
}

} // namespace kolmira::stages
