// SPDX-License-Identifier: GPL-3.0-or-later
// The update query as a wire format: the request URL and the reading of the
// service's answer. Pure functions, shared by the worker, the windows and
// the tests.
//
// The service is outside the program, so its answer is read strictly: a
// flag counts only when it is JSON true (the text "false" is not a yes), and
// an answer that reports an update must carry every field the dialog shows.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace kolmira::update {

// The most of an answer's body that is read.
inline constexpr qsizetype maxAnswerBytes = 256 * 1024;

// The service address with "app_id" and then "current_version", each
// percent-encoded (a '+' or '&' in a value stays that character).
QUrl queryUrl(const QUrl &service, const QString &appId, const QString &currentVersion);

// Whether the member is JSON true. A member of another type counts as false;
// its name is then added to oddFlags, when given.
bool flag(const QJsonObject &object, const QString &key, QStringList *oddFlags = nullptr);

// An offered update as the dialog shows it, read once from the answer: the
// dialog and the check window never look at the service's JSON themselves.
struct UpdateInfo
{
    QString currentVersion; // the version the service saw
    QString latestVersion;
    QString changelog;   // the change notes, one line per note
    bool forced = false; // the program may not go on without the update
};

// The first field of an update answer that the dialog needs and that is
// missing or not a string ("latest_version" not an object); empty when the
// answer is complete.
QString missingField(const QJsonObject &answer);

struct AnswerReading
{
    enum class Kind { Update, NoUpdate, Failure };
    Kind kind = Kind::Failure;
    UpdateInfo update;    // the offer (Update)
    QString error;        // what went wrong (Failure)
    QString step;         // where it went wrong (Failure)
    QStringList oddFlags; // flags that were present but not booleans
};

// Reads an answer's body. contentType is the header's value (charset absent
// or UTF-8, else a failure); body must be one JSON object. An update needs
// "success" and "has_update" true and a complete answer.
AnswerReading readAnswer(const QByteArray &contentType, const QByteArray &body);

} // namespace kolmira::update

Q_DECLARE_METATYPE(kolmira::update::UpdateInfo)
