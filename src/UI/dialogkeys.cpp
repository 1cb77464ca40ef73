// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogkeys.h"

#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

namespace kolmira::ui {

namespace {

// Sees the keys that reach the window: those the widget with the focus and
// its parents did not take.
class DialogKeys : public QObject
{
public:
    DialogKeys(QWidget *window, QPushButton *confirm, QPushButton *cancel)
        : QObject(window)
        , m_confirm(confirm)
        , m_cancel(cancel)
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool plain = key->modifiers() == Qt::NoModifier
                           || ((key->modifiers() & Qt::KeypadModifier)
                               && key->key() == Qt::Key_Enter);
        QPushButton *button = nullptr;
        if (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter))
            button = m_confirm;
        else if (plain && key->key() == Qt::Key_Escape)
            button = m_cancel;
        if (!button)
            return QObject::eventFilter(watched, event);
        if (button->isVisible() && button->isEnabled())
            button->click();
        return true;
    }

private:
    QPointer<QPushButton> m_confirm;
    QPointer<QPushButton> m_cancel;
};

} // namespace

void useDialogKeys(QWidget *window, QPushButton *confirm, QPushButton *cancel)
{
    // A focused button takes Enter itself, as in a dialog, once it is an
    // auto-default one (which a button outside a dialog is not by itself).
    for (QPushButton *button : window->findChildren<QPushButton *>())
        button->setAutoDefault(true);
    confirm->setDefault(true);
    window->installEventFilter(new DialogKeys(window, confirm, cancel));
}

} // namespace kolmira::ui
