// SPDX-License-Identifier: GPL-3.0-or-later
// Named loggers for every module, writing to the console and to the log files
// in the folder "Log" of the working directory.
//
// The program's own loggers ("module" and the page loggers) share
// "Log/dcmain.log"; the help viewer ("help_system") and the update check
// ("update_client") keep separate files and stay out of the main log.
// Everything here is thread-safe: drawing jobs log from their worker threads.
#pragma once

#include <QDateTime>
#include <QString>

namespace kolmira::log {

enum class Level { Info = 20, Warning = 30, Error = 40 };

QString levelName(Level level);

// Line layouts of the two kinds of log.
enum class Layout {
    WithName,   // "2026-12-21 12:09:43,123 - module - INFO - text"
    WithoutName // "2026-12-21 12:09:43 - INFO - text"
};

QString formatRecord(Layout layout, const QDateTime &when, const QString &name, Level level,
                     const QString &message);

class Logger
{
public:
    explicit Logger(QString name)
        : m_name(std::move(name))
    {}

    const QString &name() const { return m_name; }
    void write(Level level, const QString &message) const;
    void info(const QString &message) const { write(Level::Info, message); }
    void warning(const QString &message) const { write(Level::Warning, message); }
    void error(const QString &message) const { write(Level::Error, message); }

private:
    QString m_name;
};

// The logger of that name; the object lives until the process ends.
const Logger &logger(const QString &name);

// The program's own logger, "module": the shell and every page that keeps a
// log write through it into "Log/dcmain.log".
const Logger &moduleLogger();

// The outcome of opening a log file. A folder or file that cannot be made is
// not fatal: records then go to the console only.
struct SetupResult
{
    bool fileOpen = false;
    QString error; // why the file could not be opened, empty on success
};

// Installs the main log "<dir>/dcmain.log" for every logger without a log of
// its own. Only the first call of a process takes effect; later calls answer
// the first outcome and change nothing.
SetupResult setup_logging(const QString &dir = QStringLiteral("Log"));

// Gives one logger its own file in "<dir>" and keeps its records out of the
// main log. Called by the help viewer and the update check when they start;
// a second call for the same logger changes nothing.
SetupResult setupSeparateLog(const QString &loggerName, const QString &fileName, Layout layout,
                             const QString &dir = QStringLiteral("Log"));

// Why the last record could not be written to its file ("<file>: <reason>",
// the reason in the user's words), empty when it was. A record is written
// whole or not at all: on a full disk the file stays as it was.
QString fileFailure();

// Whether the console sink is on (it is by default). Tests silence it.
void setConsoleEnabled(bool on);

// Closes every log file and forgets the configuration, so a test can set up
// logging again in another folder.
void resetForTests();

} // namespace kolmira::log
