// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace kolmira::ui {

SaveFileDialog standardSaveFileDialog()
{
    return [](QWidget *parent, const QString &caption, const QString &fileName,
              const QString &filter) {
        return QFileDialog::getSaveFileName(parent, caption, fileName, filter);
    };
}

OpenFileDialog standardOpenFileDialog()
{
    return [](QWidget *parent, const QString &caption, const QString &directory,
              const QString &filter) {
        return QFileDialog::getOpenFileName(parent, caption, directory, filter);
    };
}

MessageBox standardMessageBox()
{
    return [](QWidget *parent, MessageIcon icon, const QString &title, const QString &text) {
        switch (icon) {
        case MessageIcon::Information:
            QMessageBox::information(parent, title, text);
            return;
        case MessageIcon::Warning:
            QMessageBox::warning(parent, title, text);
            return;
        case MessageIcon::Critical:
            QMessageBox::critical(parent, title, text);
            return;
        }
    };
}

} // namespace kolmira::ui
