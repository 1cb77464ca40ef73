// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up update check: whether the program may go on.
//
//   if (!update::check_for_updates_simple(update::buildSettings()))
//       return 0; // before the main window exists
//
// A build that names no update service (the default) skips the check: no
// window, no network, one line in the main log. Otherwise the check window
// tests the network, asks the service and, when it offers a newer version,
// shows the update dialog; the GUI thread waits in a local event loop until
// the window has gone. GUI thread only, once the application object exists.
#pragma once

#include "settings.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace kolmira::update {

using Result = std::optional<QString>;

// Runs the check window to its end and answers its result word (none when
// it was closed before an outcome). Its workers are stopped and joined and
// the window deleted before it returns. Expects settings that validate as
// on; the mapping entries below check them first.
Result check_for_updates(const UpdateSettings &settings, QWidget *parent = nullptr);

// True: the program may go on; false: it must end. A skipped check and any
// failure of the check itself answer true.
bool check_for_updates_simple(const UpdateSettings &settings);

// The same question with callbacks of the result word: success_callback when
// the program may go on, failure_callback when it must end (either may be
// empty). A skipped check calls success_callback with no word; a failure of
// the check or of a callback calls it with "error".
bool check_for_updates_with_callback(
    const UpdateSettings &settings,
    const std::function<void(const Result &)> &success_callback = {},
    const std::function<void(const Result &)> &failure_callback = {});

// The two mappings of a result word: "network_error" and "exit" end the
// program in both; none and unknown words end it only in the simple one.
bool simpleAnswer(const Result &result);
bool callbackAnswer(const Result &result);

} // namespace kolmira::update
