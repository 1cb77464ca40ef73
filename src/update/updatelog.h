// SPDX-License-Identifier: GPL-3.0-or-later
// The update check's own log, "Log/update.log": the records of the
// connectivity test, the update query and the windows, kept out of the main
// log. Writable from the worker threads.
#pragma once

namespace kolmira::log {
class Logger;
}

namespace kolmira::update {

// The logger "update_client".
const log::Logger &logger();

// Opens "Log/update.log" for logger() (appending, UTF-8) the first time it
// runs in a process. A file that cannot be opened is no reason to skip the
// check: the records then reach the console only, and one of them says why.
void setup_logging();

} // namespace kolmira::update
