// SPDX-License-Identifier: GPL-3.0-or-later
// The modal dialogs a page opens, as replaceable functions.
//
// A page keeps one DialogHooks and opens every file dialog and message box
// through it; tests put answering functions in its place, so that no test
// ever waits on a window. The standard hooks are Qt's static dialogs.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace kolmira::ui {

// QFileDialog::getSaveFileName: the chosen path, or "" when cancelled.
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
