// SPDX-License-Identifier: GPL-3.0-or-later
// The program's life from launch to exit.
#pragma once

#include <functional>

namespace kolmira::app {

// Whether the program may start: run once the application object, its font
// and icon exist, before the main window is built.
using StartCheck = std::function<bool()>;

// Runs the whole program and answers its exit status. `beforeLoop` runs once
// the first window is shown, right before the event loop starts; tests use it
// to drive the program as a user would. `startCheck` defaults to the update
// check with the build's settings; a false answer ends the program with
// status 0 before its main window exists.
int runProgram(const std::function<void()> &beforeLoop = {}, const StartCheck &startCheck = {});

} // namespace kolmira::app
