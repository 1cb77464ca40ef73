// SPDX-License-Identifier: GPL-3.0-or-later
#include "log.h"

#include "filefailure.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <map>

#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>

namespace kolmira::log {

namespace {

struct FileSink
{
    std::unique_ptr<QFile> file;
    Layout layout = Layout::WithName;
};

// All state behind one mutex: records are rare (a few per user action), so a
// single lock keeps lines whole without costing anything that matters.
struct Hub
{
    std::mutex mutex;
    bool console = true;
    std::optional<SetupResult> mainSetup;
    FileSink mainSink;
    std::map<QString, FileSink> separate;      // logger name -> its own file
    QHash<QString, SetupResult> separateSetup; // remembered outcomes
    QHash<QString, Logger *> loggers;
};

Hub &hub()
{
    static Hub h;
    return h;
}

SetupResult openAppend(const QString &dir, const QString &fileName, std::unique_ptr<QFile> &out)
{
    SetupResult result;
    if (!QDir().mkpath(dir)) {
        result.error = QStringLiteral("无法创建日志文件夹: ") + dir;
        return result;
    }
    auto file = std::make_unique<QFile>(QDir(dir).filePath(fileName));
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        result.error = QStringLiteral("无法打开日志文件: ") + file->fileName()
                       + QStringLiteral(": ") + fileFailureReason(*file);
        return result;
    }
    out = std::move(file);
    result.fileOpen = true;
    return result;
}

void writeLine(QFile *file, const QString &line)
{
    if (!file)
        return;
    const QByteArray bytes = line.toUtf8() + '\n';
    file->write(bytes);
    file->flush();
}

} // namespace

QString levelName(Level level)
{
    switch (level) {
    case Level::Info:
        return QStringLiteral("INFO");
    case Level::Warning:
        return QStringLiteral("WARNING");
    case Level::Error:
        return QStringLiteral("ERROR");
    }
    return QStringLiteral("INFO");
}

QString formatRecord(Layout layout, const QDateTime &when, const QString &name, Level level,
                     const QString &message)
{
    const QString sep = QStringLiteral(" - ");
    if (layout == Layout::WithoutName)
        return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + sep + levelName(level) + sep
               + message;
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss,zzz")) + sep + name + sep
           + levelName(level) + sep + message;
}

void Logger::write(Level level, const QString &message) const
{
    const QDateTime now = QDateTime::currentDateTime();
    Hub &h = hub();
    std::lock_guard lock(h.mutex);
    const auto it = h.separate.find(m_name);
    const bool ownFile = it != h.separate.end();
    const Layout layout = ownFile ? it->second.layout : Layout::WithName;
    const QString line = formatRecord(layout, now, m_name, level, message);
    if (h.console) {
        const QByteArray bytes = line.toUtf8();
        std::fprintf(stderr, "%s\n", bytes.constData());
        std::fflush(stderr);
    }
    writeLine(ownFile ? it->second.file.get() : h.mainSink.file.get(), line);
}

const Logger &logger(const QString &name)
{
    Hub &h = hub();
    std::lock_guard lock(h.mutex);
    Logger *&slot = h.loggers[name];
    if (!slot)
        slot = new Logger(name); // deliberately never freed: loggers are used up to exit
    return *slot;
}

const Logger &moduleLogger()
{
    static const Logger &module = logger(QStringLiteral("module"));
    return module;
}

SetupResult setup_logging(const QString &dir)
{
    Hub &h = hub();
    std::lock_guard lock(h.mutex);
    if (!h.mainSetup)
        h.mainSetup = openAppend(dir, QStringLiteral("dcmain.log"), h.mainSink.file);
    return *h.mainSetup;
}

SetupResult setupSeparateLog(const QString &loggerName, const QString &fileName, Layout layout,
                             const QString &dir)
{
    Hub &h = hub();
    std::lock_guard lock(h.mutex);
    if (const auto done = h.separateSetup.constFind(loggerName); done != h.separateSetup.constEnd())
        return *done;
    FileSink sink;
    sink.layout = layout;
    const SetupResult result = openAppend(dir, fileName, sink.file);
    // Even without a file the logger stays out of the main log: its records
    // then reach the console only, in its own layout.
    h.separate.insert_or_assign(loggerName, std::move(sink));
    h.separateSetup.insert(loggerName, result);
    return result;
}

void setConsoleEnabled(bool on)
{
    Hub &h = hub();
    std::lock_guard lock(h.mutex);
    h.console = on;
}

void resetForTests()
{
    Hub &h = hub();
    std::lock_guard lock(h.mutex);
    h.mainSetup.reset();
    h.mainSink.file.reset();
    h.separate.clear();
    h.separateSetup.clear();
}

} // namespace kolmira::log
