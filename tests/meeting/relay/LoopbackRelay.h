#pragma once
// A loopback meeting relay on the test's main thread: a QWebSocketServer that
// offers the relay's subprotocol, records what the client sends (the upgrade
// request, each binary frame's size, each text message) and sends what the
// test scripts. Tests pump the main loop while they wait for it.
#include "meeting/relay/MeetingAzureRelayProtocol.h"

#include "support/EventLoopPump.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QWebSocket>
#include <QWebSocketServer>
#include <vector>

class LoopbackRelay {
public:
    LoopbackRelay()
    {
        m_server.setSupportedSubprotocols({MeetingAzureRelayProtocol::subprotocolName});
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QWebSocketServer::newConnection, [this] {
            while (QWebSocket* peer = m_server.nextPendingConnection()) {
                m_peer = peer;
                ++connections;
                path = peer->requestUrl().path();
                authorization = QString::fromUtf8(peer->request().rawHeader("Authorization"));
                subprotocol = peer->subprotocol();
                QObject::connect(peer, &QWebSocket::binaryMessageReceived, [this](const QByteArray& frame) {
                    frameSizes.push_back(frame.size());
                    receivedBytes += frame.size();
                });
                QObject::connect(peer, &QWebSocket::textMessageReceived,
                                 [this](const QString& text) { texts.push_back(text); });
                QObject::connect(peer, &QWebSocket::disconnected, [this] { ++disconnections; });
            }
        });
    }

    QUrl url() const { return QUrl(QStringLiteral("ws://127.0.0.1:%1/v1/meeting").arg(m_server.serverPort())); }
    bool listening() const { return m_server.isListening(); }
    bool connected() const { return m_peer != nullptr; }

    void send(const QString& text) { m_peer->sendTextMessage(text); }
    void send(const QJsonObject& object)
    {
        send(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
    }
    void ready() { send(QJsonObject{{QStringLiteral("type"), QStringLiteral("Ready")}}); }
    void segment(const QString& id, const QString& speaker, const QString& text, qint64 start, qint64 end)
    {
        send(QJsonObject{{QStringLiteral("type"), QStringLiteral("Segment")},
                         {QStringLiteral("id"), id},
                         {QStringLiteral("speakerId"), speaker},
                         {QStringLiteral("text"), text},
                         {QStringLiteral("startMs"), double(start)},
                         {QStringLiteral("endMs"), double(end)}});
    }
    void finished(qint64 acceptedBytes, const QString& completion = QStringLiteral("natural"))
    {
        send(QJsonObject{{QStringLiteral("type"), QStringLiteral("Finished")},
                         {QStringLiteral("acceptedBytes"), double(acceptedBytes)},
                         {QStringLiteral("completion"), completion}});
    }
    void drop() { m_peer->abort(); }
    // Pings the client and waits for its pong: the client has read
    // everything sent before the ping by then.
    bool roundTrip()
    {
        bool answered = false;
        const auto connection = QObject::connect(m_peer, &QWebSocket::pong, [&] { answered = true; });
        m_peer->ping();
        const bool done = pumpUntil([&] { return answered; });
        QObject::disconnect(connection);
        return done;
    }

    int connections = 0;
    int disconnections = 0;
    QString path;
    QString authorization;
    QString subprotocol;
    std::vector<qsizetype> frameSizes;
    qint64 receivedBytes = 0;
    std::vector<QString> texts;

private:
    QWebSocketServer m_server{QStringLiteral("meeting-relay"), QWebSocketServer::NonSecureMode};
    QWebSocket* m_peer = nullptr;
};
