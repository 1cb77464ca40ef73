// SPDX-License-Identifier: GPL-3.0-or-later
// The form of the VLE import window, written by hand: Qt Designer holds
// neither the arrangement list's model with its pictures nor its delegate.
//
// One row: the label "数据排列方式：" and the arrangement list
// `combobox_data_arrangement` ("垂直" at index 0, current; "水平"), each entry
// carrying its picture in Qt::UserRole; below it the buttons "上传Excel文件"
// and "取消". Fonts: the program's bold family at 9 points. The form connects
// nothing; the window does.
#pragma once

class QComboBox;
class QHBoxLayout;
class QLabel;
class QMainWindow;
class QPushButton;
class QVBoxLayout;
class QWidget;

class Ui_VLEImportWindow
{
public:
    QWidget *centralwidget = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QLabel *label_data_arrangement = nullptr;
    QComboBox *combobox_data_arrangement = nullptr;
    QPushButton *pushbutton_upld_xlsx = nullptr;
    QPushButton *pushbutton_cancel = nullptr;

    void setupUi(QMainWindow *VLEImportWindow);
    // Every text is set by setupUi; kept for the generated forms' shape.
    void retranslateUi(QMainWindow *VLEImportWindow);
};

namespace Ui {
using VLEImportWindow = ::Ui_VLEImportWindow;
} // namespace Ui
