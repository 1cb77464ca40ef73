// SPDX-License-Identifier: GPL-3.0-or-later
#include "updatequery.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

namespace kolmira::update {

namespace {

// The members of the service's answer.
const QString successKey = QStringLiteral("success");
const QString hasUpdateKey = QStringLiteral("has_update");
const QString currentVersionKey = QStringLiteral("current_version");
const QString latestKey = QStringLiteral("latest_version");
const QString versionKey = QStringLiteral("version");
const QString changelogKey = QStringLiteral("changelog");
const QString forceUpdateKey = QStringLiteral("force_update");

// The charset parameter of a Content-Type value, lower case, quotes
// removed; empty when there is none.
QString charsetOf(const QByteArray &contentType)
{
    // Part 0 is the media type, so the search starts at part 1. For example, 'application/json;
    // Charset="UTF-8"' gives "utf-8". The first charset parameter wins, and an empty one
    // ("charset=") reads the same as none.
    const QList<QByteArray> parts = contentType.split(';');
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray part = parts.at(i).trimmed();
        const qsizetype eq = part.indexOf('=');
        if (eq < 0 || part.left(eq).trimmed().toLower() != "charset")
            continue;
        QByteArray value = part.mid(eq + 1).trimmed();
        // The length test keeps a value that is one lone quote from matching as both the opening
        // and the closing quote.
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return QString::fromLatin1(value).toLower();
    }
    return {};
}

AnswerReading failure(const QString &step, const QString &error)
{
    AnswerReading reading;
    reading.kind = AnswerReading::Kind::Failure;
    reading.step = step;
    reading.error = error;
    return reading;
}

} // namespace

QUrl queryUrl(const QUrl &service, const QString &appId, const QString &currentVersion)
{
    QUrl url = service;
    // Encoding each value separately keeps its own separators from splitting the query: version
    // "1.0+b&2" is sent as "1.0%2Bb%262".
    const QByteArray query = "app_id=" + QUrl::toPercentEncoding(appId)
                             + "&current_version=" + QUrl::toPercentEncoding(currentVersion);
    // setQuery() replaces any query the service address already had. The text is encoded by now,
    // so StrictMode takes it as it stands.
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return url;
}

bool flag(const QJsonObject &object, const QString &key, QStringList *oddFlags)
{
    const QJsonValue value = object.value(key);
    if (value.isBool())
        return value.toBool();
    // Only an absent member is undefined. A JSON null is present with another type, so it counts
    // as false and its name is recorded.
    if (!value.isUndefined() && oddFlags)
        oddFlags->append(key);
    return false;
}

QString missingField(const QJsonObject &answer)
{
    if (!answer.value(currentVersionKey).isString())
        return currentVersionKey;
    const QJsonValue latest = answer.value(latestKey);
    if (!latest.isObject())
        return latestKey;
    // The order decides which field is named when both are missing: "latest_version.version" comes
    // before "latest_version.changelog". An empty string counts as present.
    for (const QString &key : {versionKey, changelogKey}) {
        if (!latest.toObject().value(key).isString())
            return latestKey + QLatin1Char('.') + key;
    }
    return {};
}

AnswerReading readAnswer(const QByteArray &contentType, const QByteArray &body)
{
    const QString charset = charsetOf(contentType);
    if (!charset.isEmpty() && charset != QLatin1String("utf-8") && charset != QLatin1String("utf8"))
        return failure(QStringLiteral("检查字符集"),
                       QStringLiteral("更新服务的回答使用了不支持的字符集: ") + charset);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return failure(QStringLiteral("解析 JSON"),
                       QStringLiteral("更新服务的回答不是有效的 JSON: ") + parseError.errorString()
                           + QStringLiteral(" (位置 ") + QString::number(parseError.offset)
                           + QLatin1Char(')'));
    // A valid JSON text may also be an array such as [], which parses without an error but has no
    // members to look up.
    if (!document.isObject())
        return failure(QStringLiteral("解析 JSON"), QStringLiteral("更新服务的回答不是 JSON 对象"));

    AnswerReading reading;
    reading.kind = AnswerReading::Kind::NoUpdate;
    const QJsonObject answer = document.object();
    // The || stops at the first flag that is not true. With "success" false, "has_update" is not
    // looked at, so an odd type there goes unrecorded. oddFlags travels with the NoUpdate answer,
    // so a caller can tell "has_update": "true" from a plain false.
    if (!flag(answer, successKey, &reading.oddFlags)
        || !flag(answer, hasUpdateKey, &reading.oddFlags))
        return reading;
    // failure() starts a fresh reading, but no odd flag is lost by that: both flags were JSON true
    // to get here, so the list is still empty.
    if (const QString missing = missingField(answer); !missing.isEmpty())
        return failure(QStringLiteral("检查回答"),
                       QStringLiteral("更新服务的回答不完整: ") + missing);
    const QJsonObject latest = answer.value(latestKey).toObject();
    reading.kind = AnswerReading::Kind::Update;
    reading.update.currentVersion = answer.value(currentVersionKey).toString();
    reading.update.latestVersion = latest.value(versionKey).toString();
    reading.update.changelog = latest.value(changelogKey).toString();
    // missingField() does not ask for this flag, so an answer without it is an ordinary, unforced
    // update. The text "true" is not forced either, but lands in oddFlags.
    reading.update.forced = flag(latest, forceUpdateKey, &reading.oddFlags);
    return reading;
}

} // namespace kolmira::update
