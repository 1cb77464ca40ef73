// SPDX-License-Identifier: GPL-3.0-or-later
// The translation call of forms whose texts belong to the context of their top
// widget "MainWindow" rather than to that of their class: uic names the
// context after the class, and these forms need class names of their own to
// live in one program. uic is told to call this instead (--tr).
#pragma once

#include <QCoreApplication>
#include <QString>

namespace kolmira::ui {

inline QString mainWindowTr(const char *sourceText, const char *disambiguation)
{
    return QCoreApplication::translate("MainWindow", sourceText, disambiguation);
}

} // namespace kolmira::ui
