#pragma once
// A loopback web-socket server written at the frame level, so a test can do
// what QWebSocketServer never would: drop pongs, refuse the upgrade with any
// status, echo a wrong subprotocol, close mid-handshake, close without a
// reason, or send a message of any size. It lives on the test's main thread;
// tests pump the main loop while they wait for it.
#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>
#include <functional>
#include <vector>

class FakeWebSocketPeer : public QObject {
public:
    struct Frame {
        int opcode; // 1 text, 2 binary
        QByteArray payload;
        QString text() const { return QString::fromUtf8(payload); }
        QJsonObject json() const;
    };

    FakeWebSocketPeer();

    QUrl url(const QString& scheme = QStringLiteral("ws"), const QString& path = QStringLiteral("/")) const;

    // Handshake script: the status to answer (101 accepts), extra response
    // headers, or a close of the TCP connection before any answer.
    int handshakeStatus = 101;
    QMap<QByteArray, QByteArray> responseHeaders;
    bool closeDuringHandshake = false;
    bool answerPings = true;

    // Called for every complete text or binary message from the client.
    std::function<void(const Frame&)> onFrame;

    void sendText(const QString& text);
    void sendText(const QJsonObject& object);
    void sendBinary(const QByteArray& data);
    void sendPing(const QByteArray& payload = {});
    // Pings the client and waits for its pong. The client answers in order,
    // so everything sent either way before the ping has arrived by then.
    bool roundTrip();
    // A close frame; without a code the frame has no body at all.
    void sendClose(std::optional<int> code, const QByteArray& reason = {});
    // Ends the TCP connection without a close frame.
    void dropConnection();

    bool connected() const { return m_socket && m_upgraded; }
    int connections() const { return m_connections; }
    // The client's port of the current connection.
    quint16 clientPort() const { return m_socket ? m_socket->peerPort() : 0; }
    // What the client asked for in its upgrade request.
    QByteArray requestPath;
    QMap<QByteArray, QByteArray> requestHeaders; // names lower-cased

    std::vector<Frame> frames;
    int pingsReceived = 0;
    std::vector<QByteArray> pongsReceived;
    bool closeReceived = false;
    std::optional<int> closeCodeReceived;

private:
    void onConnection();
    void onReadyRead();
    void handleHandshake();
    void handleFrames();
    void writeFrame(int opcode, const QByteArray& payload);

    QTcpServer m_server;
    QTcpSocket* m_socket = nullptr;
    QByteArray m_buffer;
    bool m_upgraded = false;
    int m_connections = 0;
    int m_messageOpcode = 0;
    QByteArray m_message;
    int m_roundTrips = 0;
};
