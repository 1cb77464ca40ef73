// SPDX-License-Identifier: GPL-3.0-or-later
// One drawing job's use of the engine, from a fresh application to nothing
// left open. A failure closes every document unsaved; once the drawing has
// returned (its file written), trouble while closing is only logged: it
// cannot make the drawing a failure any more.
#pragma once

#include "application.h"

#include "common/log.h"

#include <QString>

#include <functional>

namespace kolmira::cad {

// What the job's log says: its logger and the lead-in of each line.
struct RunLog
{
    const log::Logger &logger;
    QString failed;  // before the reason the drawing failed
    QString closing; // before the reason closing failed after the drawing
};

// Runs draw on a fresh application and closes every document after it. An
// exception out of draw is caught: its text (current_error_text()) is logged
// as failed + text and answered. Answers an empty text when draw returned.
QString runDrawing(const std::function<void(Application &)> &draw, const RunLog &log);

} // namespace kolmira::cad
