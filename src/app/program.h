// SPDX-License-Identifier: GPL-3.0-or-later
// The program's life from launch to exit.
#pragma once

#include <functional>

namespace kolmira::app {

// Runs the whole program and answers its exit status. `beforeLoop` runs once
// the first window is shown, right before the event loop starts; tests use it
// to drive the program as a user would.
int runProgram(const std::function<void()> &beforeLoop = {});

} // namespace kolmira::app
