// SPDX-License-Identifier: GPL-3.0-or-later
// The keys of a dialog for a window that is no QDialog (the VLE windows are
// main windows), as every dialog of the program takes them: Enter presses
// the button that has the focus, or `confirm` when the focus is on none;
// Esc presses `cancel`. Both without modifiers, the keypad's Enter too, and
// only once the widget with the focus has left the key alone (an open
// drop-down list takes its own Enter and Esc).
#pragma once

class QPushButton;
class QWidget;

namespace kolmira::ui {

// The buttons are the window's own; confirm is drawn as its default button.
void useDialogKeys(QWidget *window, QPushButton *confirm, QPushButton *cancel);

} // namespace kolmira::ui
