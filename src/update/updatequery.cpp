// SPDX-License-Identifier: GPL-3.0-or-later
#include "updatequery.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

namespace kolmira::update {

namespace {

// The charset parameter of a Content-Type value, lower case, quotes
// removed; empty when there is none.
QString charsetOf(const QByteArray &contentType)
{
    const QList<QByteArray> parts = contentType.split(';');
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray part = parts.at(i).trimmed();
        const qsizetype eq = part.indexOf('=');
        if (eq < 0 || part.left(eq).trimmed().toLower() != "charset")
            continue;
        QByteArray value = part.mid(eq + 1).trimmed();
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
    const QByteArray query = "app_id=" + QUrl::toPercentEncoding(appId)
                             + "&current_version=" + QUrl::toPercentEncoding(currentVersion);
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return url;
}

bool flag(const QJsonObject &object, const QString &key, QStringList *oddFlags)
{
    const QJsonValue value = object.value(key);
    if (value.isBool())
        return value.toBool();
    if (!value.isUndefined() && oddFlags)
        oddFlags->append(key);
    return false;
}

bool isForced(const QJsonObject &answer)
{
    return flag(answer.value(QStringLiteral("latest_version")).toObject(),
                QStringLiteral("force_update"));
}

QString missingField(const QJsonObject &answer)
{
    if (!answer.value(QStringLiteral("current_version")).isString())
        return QStringLiteral("current_version");
    const QJsonValue latest = answer.value(QStringLiteral("latest_version"));
    if (!latest.isObject())
        return QStringLiteral("latest_version");
    for (const QString &key : {QStringLiteral("version"), QStringLiteral("changelog")}) {
        if (!latest.toObject().value(key).isString())
            return QStringLiteral("latest_version.") + key;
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
    if (!document.isObject())
        return failure(QStringLiteral("解析 JSON"), QStringLiteral("更新服务的回答不是 JSON 对象"));

    AnswerReading reading;
    reading.kind = AnswerReading::Kind::NoUpdate;
    const QJsonObject answer = document.object();
    if (!flag(answer, QStringLiteral("success"), &reading.oddFlags)
        || !flag(answer, QStringLiteral("has_update"), &reading.oddFlags))
        return reading;
    if (const QString missing = missingField(answer); !missing.isEmpty())
        return failure(QStringLiteral("检查回答"),
                       QStringLiteral("更新服务的回答不完整: ") + missing);
    const QJsonObject latest = answer.value(QStringLiteral("latest_version")).toObject();
    flag(latest, QStringLiteral("force_update"), &reading.oddFlags);
    reading.kind = AnswerReading::Kind::Update;
    reading.answer = answer;
    return reading;
}

} // namespace kolmira::update
