// SPDX-License-Identifier: GPL-3.0-or-later
// The window through which the user imports VLE points from the first sheet
// of an Excel workbook into the graphical page's table.
//
// "上传Excel文件" asks for the file, reads it in the chosen arrangement
// ("垂直" or "水平"), checks the cells, drops the header and writes the x and
// y rows into the table in one pass, then closes. Whatever goes wrong (a file
// that is no workbook, a hostile one, a sheet of the wrong shape) is logged
// and shown in a warning box over this window, which stays open, and the
// table keeps what it held; a cancelled file dialog does nothing at all. When
// cells were left out behind the end of the data an information box says so
// after the import. Closing only hides the window and sets the arrangement
// back to "垂直". Modal for the whole application, fixed at 400 x 200. Enter
// and Esc as in a dialog: Enter presses the focused button, or
// "上传Excel文件"; Esc presses "取消".
#pragma once

#include "stages/check/vlecells.h"

#include "UI/dialogs.h"
#include "UI/vle_import_form.h"

#include <QMainWindow>
#include <QPointer>

class QTableWidget;

namespace kolmira::stages {

class VLEImportWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit VLEImportWindow(QWidget *parent = nullptr, QTableWidget *vleTable = nullptr);

    Ui_VLEImportWindow ui;

    // The file dialog and the message boxes; tests answer them.
    void setDialogHooks(ui::DialogHooks hooks) { m_dialogs = std::move(hooks); }

    // The cells of the workbook's first sheet in the arrangement the list
    // shows, header included; with *note, why cells behind the end of the
    // data were left out (empty when none were). A workbook that cannot be
    // read is logged and thrown as a kolmira::Error ("读取Excel文件失败: " ...).
    VleMatrix read_excel_to_matrix(const QString &file_path, QString *note = nullptr);
    // Throws the message (after logging it) when the shape cannot be imported.
    void validate_data_matrix(const VleMatrix &data_matrix);
    // "vertical" or "horizontal".
    QString get_data_arrangement() const;
    // Writes the x and y rows into the table and closes the window.
    void set_data_to_tablewidget_matrix(const VleMatrix &data_matrix,
                                        const QString &arrangement_type);

    // Handlers of the window's own widgets (connected by bind_signals).
    void on_select_excel_file();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void bind_signals();

    QPointer<QTableWidget> m_table;
    ui::DialogHooks m_dialogs;
};

} // namespace kolmira::stages
