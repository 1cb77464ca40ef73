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
    QString fileFailure; // why the last record did not reach its file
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
    // Unbuffered: a record the disk takes only in part is seen at once, and
    // no cut remainder lingers in a buffer to be written after the next one.
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text
                    | QIODevice::Unbuffered)) {
        result.error = QStringLiteral("无法打开日志文件: ") + file->fileName()
                       + QStringLiteral(": ") + fileFailureReason(*file);
        return result;
    }
    out = std::move(file);
    result.fileOpen = true;
    return result;
}

// Appends the record whole or not at all; nothing on success, else why not.
std::optional<QString> writeLine(QFile &file, const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    const qint64 before = file.size();
    const qint64 written = file.write(bytes);
    if (written == bytes.size())
        return std::nullopt;
    const int error = errno;
    const QString why = fileFailureReason(file, error);
    // Half a record would run into the next one: the file ends where it did.
    if (written > 0 && before >= 0)
        file.resize(before);
    return file.fileName() + QStringLiteral(": ") + why;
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
    QFile *file = ownFile ? it->second.file.get() : h.mainSink.file.get();
    if (!file)
        return;
    const std::optional<QString> failure = writeLine(*file, line);
    // Told once when records stop reaching the file, not after every one.
    if (failure && h.fileFailure.isEmpty() && h.console) {
        const QByteArray bytes = (QStringLiteral("无法写入日志文件 ") + *failure).toUtf8();
        std::fprintf(stderr, "%s\n", bytes.constData());
        std::fflush(stderr);
    }
    h.fileFailure = failure.value_or(QString());
}

QString fileFailure()
{
    Hub &h = hub();
    std::lock_guard lock(h.mutex);
    return h.fileFailure;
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
    h.fileFailure.clear();
}

} // namespace kolmira::log
