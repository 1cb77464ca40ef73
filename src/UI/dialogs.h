// SPDX-License-Identifier: GPL-3.0-or-later
// The modal dialogs a page opens, as replaceable functions.
//
// A page keeps one DialogHooks and opens every file dialog and message box
// through it; tests put answering functions in its place, so that no test
// ever waits on a window. The standard hooks are Qt's dialogs.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace kolmira::ui {

// A save dialog starting at fileName (a path: its folder and name): the
// chosen path, or "" when cancelled. The standard one adds the filter's
// suffix to a name typed without it.
using SaveFileDialog = std::function<QString(QWidget *parent, const QString &caption,
                                             const QString &fileName, const QString &filter)>;

// QFileDialog::getOpenFileName: the chosen path, or "" when cancelled. An
// empty directory starts where Qt starts by default.
using OpenFileDialog = std::function<QString(QWidget *parent, const QString &caption,
                                             const QString &directory, const QString &filter)>;

enum class MessageIcon { Information, Warning, Critical };

// QMessageBox::information, warning or critical with its single OK button;
// returns once the box is closed.
using MessageBox = std::function<void(QWidget *parent, MessageIcon icon, const QString &title,
                                      const QString &text)>;

// The suffix of a filter's first pattern ("dxf" of "图形文件 (*.dxf)"), or "".
QString defaultSuffix(const QString &filter);

SaveFileDialog standardSaveFileDialog();
OpenFileDialog standardOpenFileDialog();
MessageBox standardMessageBox();

struct DialogHooks
{
    SaveFileDialog saveFile = standardSaveFileDialog();
    OpenFileDialog openFile = standardOpenFileDialog();
    MessageBox message = standardMessageBox();
};

} // namespace kolmira::ui
