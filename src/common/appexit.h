// SPDX-License-Identifier: GPL-3.0-or-later
// The one way the tool pages' exit buttons end the program.
#pragma once

namespace kolmira {

// How long the exit path waits for running worker jobs before it ends the
// process anyway.
inline constexpr int exitWaitMsecs = 15000;

// Ends the whole program, whatever windows are open. Running worker jobs get
// a bounded time to finish first; a job still running after that is never
// destroyed: the process then ends without unwinding (files are written through
// QSaveFile, so a drawing cut short leaves the user's old file intact).
void quitProgram(int waitMsecs = exitWaitMsecs);

} // namespace kolmira
