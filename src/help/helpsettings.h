// SPDX-License-Identifier: GPL-3.0-or-later
// Fixed settings of the help viewer: where the pages live and how its window
// is laid out.
#pragma once

#include <QString>

namespace kolmira::help {

// The help pages, relative to the working directory (the run folder).
inline const QString HELP_DIR = QStringLiteral("Kolmira HELP//HELPContent");
inline const QString WINDOW_TITLE = QStringLiteral("Kolmira HELP");

struct WindowGeometry
{
    int x, y, width, height;
};
inline constexpr WindowGeometry WINDOW_GEOMETRY{100, 100, 1000, 600};
inline constexpr int SPLITTER_SIZES[2] = {300, 900}; // tree pane, page pane
inline constexpr int SEARCH_LABEL_WIDTH = 40;
inline constexpr int SEARCH_BOX_MAX_WIDTH = 300;
inline constexpr int TOOLBAR_HEIGHT = 30;
inline constexpr int CONTENT_MIN_HEIGHT = 400;
// Characters of page text shown around a search hit: half before, half after.
inline constexpr int CONTEXT_LENGTH = 150;
inline constexpr int cacheSizeLimit = 100;

// The help log, a file of its own beside the main log.
inline const QString helpLoggerName = QStringLiteral("help_system");
inline const QString helpLogFile = QStringLiteral("help_system.log");

// Key of a search result: this prefix and the entry's number from 0.
inline const QString searchResultPrefix = QStringLiteral("search_result_");

} // namespace kolmira::help
