// SPDX-License-Identifier: GPL-3.0-or-later
// What the help viewer takes from the program that hosts it.
//
// The viewer lives in a module of its own, loaded when help is first asked
// for, so that the web engine costs nothing before then. The module holds no
// copy of the program's log or font registry: it reaches both, and the
// system's handler for web links, through these functions.
#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace kolmira::help {

enum class LogLevel { Info, Warning, Error };

using HelpLog = std::function<void(LogLevel level, const QString &message)>;

struct HelpServices
{
    // The help log; records are dropped without it.
    HelpLog log;
    // The family of the program's regular font, registered once per process;
    // nothing when the font file gave none.
    std::function<std::optional<QString>()> regularFontFamily;
    // Hands a web address to the system's default browser; answers whether
    // that worked.
    std::function<bool(const QUrl &url)> openUrl;
    // The help pages, relative to the working directory.
    QString helpDir;
};

// Writes one record when the log is there.
inline void writeLog(const HelpLog &log, LogLevel level, const QString &message)
{
    if (log)
        log(level, message);
}

} // namespace kolmira::help
