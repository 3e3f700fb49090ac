#pragma once
// A loopback HTTP server that answers every request with a reply that never
// ends: a body of `piece` repeated for as long as the client reads (an endless
// JSON body, or one event-stream line without a line feed), sent chunked, or
// plain under a Content-Length it never reaches, or plain until the connection
// closes. It writes only while the client keeps up, so what it sent shows what
// the client took in, and it notes when the client drops the connection.
#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

class EndlessHttpPeer {
public:
    enum class Framing { chunked, contentLength, untilClosed };

    // How far past a client's cap this peer may get before the client's cut
    // reaches it: what Qt buffers, the kernel's buffers on both ends, and on a
    // busy machine (or an instrumented build) one watch of the connection's
    // counts. A client that never cuts takes in gigabytes.
    static constexpr qint64 cutSlack = 64 * 1024 * 1024;

    explicit EndlessHttpPeer(QByteArray contentType, QByteArray opening = {}, QByteArray piece = QByteArray(65536, 'x'),
                             Framing framing = Framing::chunked)
        : m_contentType(std::move(contentType))
        , m_opening(std::move(opening))
        , m_piece(std::move(piece))
        , m_framing(framing)
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                serve(socket);
        });
    }

    QString baseURL() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    quint16 port() const { return m_server.serverPort(); }
    // Body bytes written to every connection so far.
    qint64 sent() const { return m_sent; }
    int requests() const { return m_requests; }
    // Connections the client closed.
    int dropped() const { return m_dropped; }
    // The client's port of the latest connection.
    quint16 clientPort() const { return m_clientPort; }

private:
    void serve(QTcpSocket* socket)
    {
        m_clientPort = socket->peerPort();
        auto headSeen = std::make_shared<bool>(false);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, headSeen] {
            const QByteArray data = socket->readAll();
            if (*headSeen || !data.contains("\r\n\r\n"))
                return;
            *headSeen = true;
            ++m_requests;
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + m_contentType + "\r\n" + framingHeader() + "\r\n");
            if (!m_opening.isEmpty())
                writeChunk(socket, m_opening);
            topUp(socket);
        });
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket] { topUp(socket); });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
            ++m_dropped;
            socket->deleteLater();
        });
    }

    // Keeps a little queued, so the peer's reading paces the writing.
    void topUp(QTcpSocket* socket)
    {
        while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 4 * m_piece.size())
            writeChunk(socket, m_piece);
    }

    QByteArray framingHeader() const
    {
        switch (m_framing) {
        case Framing::chunked:
            return "Transfer-Encoding: chunked\r\n";
        case Framing::contentLength:
            return "Content-Length: 1000000000000\r\n";
        case Framing::untilClosed:
            return "Connection: close\r\n";
        }
        return {};
    }

    void writeChunk(QTcpSocket* socket, const QByteArray& data)
    {
        if (m_framing == Framing::chunked)
            socket->write(QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n");
        else
            socket->write(data);
        m_sent += data.size();
    }

    QTcpServer m_server;
    QByteArray m_contentType;
    QByteArray m_opening;
    QByteArray m_piece;
    Framing m_framing;
    qint64 m_sent = 0;
    int m_requests = 0;
    int m_dropped = 0;
    quint16 m_clientPort = 0;
};
