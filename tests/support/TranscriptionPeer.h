#pragma once
// A loopback service that speaks the realtime transcription protocol to any
// number of connections at once (a durable session opens a new one for every
// replacement, section and retry). Every commit is answered with a streamed
// delta and the completed transcript `text`. It lives on the test's main
// thread; tests pump the main loop while a child process talks to it (or
// while a session of their own does).
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWebSocketServer>
#include <functional>

class QWebSocket;

class TranscriptionPeer : public QObject {
public:
    TranscriptionPeer();

    // The base address to store as the OpenAI base address.
    QString baseURL() const;

    QString text = QStringLiteral("hello from the loopback peer");
    // Connections are accepted but never configured (no "session.updated").
    bool silent = false;
    // The next this many commits are answered with a rate-limit error, which
    // a session must not retry.
    int refuseCommits = 0;

    int connections = 0;
    int commits = 0;
    qint64 audioBytes = 0;
    // The audio of each connection, in the order they came: a recording may
    // stream the same audio over more than one connection at once.
    QList<qint64> connectionAudioBytes;
    QStringList authorizations;
    QStringList violations;
    // How long the peer itself took to answer each commit, from reading it to
    // handing the last answer to the socket: what a latency figure of the
    // client subtracts as the service's own time.
    QList<qint64> answerNanoseconds;

private:
    void accept();
    void received(QWebSocket* socket, qsizetype connection, const QString& message);
    static void send(QWebSocket* socket, const QJsonObject& event);

    QWebSocketServer m_server{QStringLiteral("transcription-peer"), QWebSocketServer::NonSecureMode};
};
