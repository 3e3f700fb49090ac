#include "support/TranscriptionPeer.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QWebSocket>

TranscriptionPeer::TranscriptionPeer()
{
    m_server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&m_server, &QWebSocketServer::newConnection, this, [this] { accept(); });
}

QString TranscriptionPeer::baseURL() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

void TranscriptionPeer::accept()
{
    while (QWebSocket* socket = m_server.nextPendingConnection()) {
        ++connections;
        const qsizetype index = connectionAudioBytes.size();
        connectionAudioBytes.append(0);
        authorizations << QString::fromLatin1(socket->request().rawHeader("Authorization"));
        socket->setParent(this);
        QObject::connect(socket, &QWebSocket::textMessageReceived, this,
                         [this, socket, index](const QString& message) { received(socket, index, message); });
        QObject::connect(socket, &QWebSocket::binaryMessageReceived, this,
                         [this](const QByteArray&) { violations << QStringLiteral("binary frame"); });
        QObject::connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void TranscriptionPeer::send(QWebSocket* socket, const QJsonObject& event)
{
    socket->sendTextMessage(QString::fromUtf8(QJsonDocument(event).toJson(QJsonDocument::Compact)));
}

void TranscriptionPeer::received(QWebSocket* socket, qsizetype connection, const QString& message)
{
    QElapsedTimer answering;
    answering.start();
    const QJsonObject event = QJsonDocument::fromJson(message.toUtf8()).object();
    const QString type = event.value(QStringLiteral("type")).toString();
    if (type == QLatin1String("session.update")) {
        if (!silent)
            send(socket, {{QStringLiteral("type"), QStringLiteral("session.updated")}});
    } else if (type == QLatin1String("input_audio_buffer.append")) {
        const QByteArray audio = QByteArray::fromBase64(event.value(QStringLiteral("audio")).toString().toLatin1());
        if (audio.isEmpty() || audio.size() % 2)
            violations << QStringLiteral("bad append");
        audioBytes += audio.size();
        connectionAudioBytes[connection] += audio.size();
    } else if (type == QLatin1String("input_audio_buffer.commit")) {
        ++commits;
        if (refuseCommits > 0) {
            --refuseCommits;
            send(socket,
                 {{QStringLiteral("type"), QStringLiteral("error")},
                  {QStringLiteral("error"),
                   QJsonObject{{QStringLiteral("message"), QStringLiteral("Rate limit reached for requests")}}}});
            return;
        }
        send(socket,
             {{QStringLiteral("type"), QStringLiteral("conversation.item.input_audio_transcription.delta")},
              {QStringLiteral("delta"), text}});
        send(socket,
             {{QStringLiteral("type"), QStringLiteral("conversation.item.input_audio_transcription.completed")},
              {QStringLiteral("transcript"), text}});
        socket->flush();
        answerNanoseconds.append(answering.nsecsElapsed());
    } else if (type != QLatin1String("input_audio_buffer.clear")) {
        violations << QStringLiteral("unknown type ") + type;
    }
}
