#pragma once
// Replies of the loopback provider in the chat completions format, for the
// tests that run the product's model clients against it.
#include "llm/FakeProvider.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

inline FakeProvider::Response chatAnswer(const QString& content)
{
    const QJsonObject message{{QStringLiteral("role"), QStringLiteral("assistant")},
                              {QStringLiteral("content"), content},
                              {QStringLiteral("refusal"), QJsonValue::Null}};
    const QJsonObject choice{{QStringLiteral("index"), 0},
                             {QStringLiteral("message"), message},
                             {QStringLiteral("finish_reason"), QStringLiteral("stop")}};
    const QJsonObject body{{QStringLiteral("choices"), QJsonArray{choice}}};
    return FakeProvider::Response::json(200, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

// The system and user messages of a chat request.
inline std::pair<QString, QString> chatMessages(const FakeProvider::Request& request)
{
    const QJsonArray messages = request.json()[QStringLiteral("messages")].toArray();
    QString system;
    QString user;
    for (const QJsonValue& message : messages) {
        const QJsonObject object = message.toObject();
        const QString role = object[QStringLiteral("role")].toString();
        if (role == QLatin1String("system") || role == QLatin1String("developer"))
            system = object[QStringLiteral("content")].toString();
        else if (role == QLatin1String("user"))
            user = object[QStringLiteral("content")].toString();
    }
    return {system, user};
}

// The text between the request's <transcript> tags.
inline QString chatTranscript(const FakeProvider::Request& request)
{
    const QString user = chatMessages(request).second;
    const qsizetype open = user.indexOf(QStringLiteral("<transcript>"));
    const qsizetype close = user.lastIndexOf(QStringLiteral("</transcript>"));
    if (open < 0 || close < open)
        return {};
    return user.mid(open + 12, close - open - 12);
}
