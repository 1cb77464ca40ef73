// SPDX-License-Identifier: GPL-3.0-or-later
// Bringing the help viewer into a running program.
//
// The web engine is heavy: linked into the program, it would load at start
// and set up its graphics context whether or not help is ever opened. So the
// help window lives in a module of its own (libkolmira_help.so, beside the
// program), loaded on the first help request and kept until the process ends.
#pragma once

#include "helpviewer.h"

#include <QString>

namespace kolmira::help {

// Before the QApplication: the web engine's sandbox refuses to run for root,
// so for root it is switched off, unless the environment says otherwise.
void prepareWebEngineEnvironment();

// Loads the module (the first time) and builds a help window, not shown.
// Answers nothing, with the reason in `error`, when either fails.
HelpViewer *createHelpViewer(const HelpServices &services, QString *error);

// The folder the module is loaded from: the program's own folder unless
// changed (tests run from their build folders).
void setHelpModuleFolder(const QString &folder);

} // namespace kolmira::help
