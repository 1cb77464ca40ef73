// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>

namespace kolmira::ui {

QString defaultSuffix(const QString &filter)
{
    static const QRegularExpression pattern(QStringLiteral(R"(\*\.([A-Za-z0-9]+))"));
    const QRegularExpressionMatch match = pattern.match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

SaveFileDialog standardSaveFileDialog()
{
    return [](QWidget *parent, const QString &caption, const QString &fileName,
              const QString &filter) {
        // An absolute start opens in its own folder; Qt's default would be
        // the working directory, the program's run folder.
        const QFileInfo start(fileName);
        QFileDialog dialog(parent, caption, start.isAbsolute() ? start.absolutePath() : QString(),
                           filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.selectFile(start.isAbsolute() ? start.fileName() : fileName);
        // A name typed without the suffix gets the filter's, before the
        // dialog asks whether to replace an existing file of that name.
        dialog.setDefaultSuffix(defaultSuffix(filter));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().constFirst();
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
