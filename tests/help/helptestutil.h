// SPDX-License-Identifier: GPL-3.0-or-later
// Small fixtures of the help tests: help folders written into a temporary
// folder, and a log that records what it is given.
#pragma once

#include "help/helpservices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>

#include <memory>
#include <utility>

namespace helptest {

// Writes `bytes` to `dir/relative`, making the folders on the way.
inline bool writeFile(const QString &dir, const QString &relative, const QByteArray &bytes)
{
    const QString path = QDir(dir).filePath(relative);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline bool writePage(const QString &dir, const QString &relative, const QString &body)
{
    return writeFile(dir, relative,
                     (QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>") + body
                      + QStringLiteral("</body></html>"))
                         .toUtf8());
}

struct Record
{
    kolmira::help::LogLevel level;
    QString message;
};

// Records every log line; copies of the log share the records.
struct LogRecorder
{
    std::shared_ptr<QList<Record>> records = std::make_shared<QList<Record>>();

    kolmira::help::HelpLog sink() const
    {
        auto target = records;
        return [target](kolmira::help::LogLevel level, const QString &message) {
            target->append({level, message});
        };
    }

    QStringList messages() const
    {
        QStringList out;
        for (const Record &r : *records)
            out << r.message;
        return out;
    }

    int count(kolmira::help::LogLevel level, const QString &prefix) const
    {
        int n = 0;
        for (const Record &r : *records)
            n += r.level == level && r.message.startsWith(prefix) ? 1 : 0;
        return n;
    }
};

} // namespace helptest
