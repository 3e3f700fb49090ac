#include "FakeWebSocketPeer.h"

#include "support/EventLoopPump.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QtEndian>
#include <algorithm>

QJsonObject FakeWebSocketPeer::Frame::json() const
{
    return QJsonDocument::fromJson(payload).object();
}

FakeWebSocketPeer::FakeWebSocketPeer()
{
    m_server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] { onConnection(); });
}

QUrl FakeWebSocketPeer::url(const QString& scheme, const QString& path) const
{
    return QUrl(QStringLiteral("%1://127.0.0.1:%2%3").arg(scheme).arg(m_server.serverPort()).arg(path));
}

void FakeWebSocketPeer::onConnection()
{
    while (auto* socket = m_server.nextPendingConnection()) {
        ++m_connections;
        if (m_socket)
            m_socket->deleteLater();
        m_socket = socket;
        m_buffer.clear();
        m_upgraded = false;
        QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            if (socket == m_socket)
                onReadyRead();
        });
    }
}

void FakeWebSocketPeer::onReadyRead()
{
    m_buffer += m_socket->readAll();
    if (!m_upgraded)
        handleHandshake();
    if (m_upgraded)
        handleFrames();
}

void FakeWebSocketPeer::handleHandshake()
{
    auto end = m_buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    QList<QByteArray> lines = m_buffer.left(end).split('\n');
    m_buffer.remove(0, end + 4);
    requestPath = lines.value(0).split(' ').value(1);
    requestHeaders.clear();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        auto colon = lines[i].indexOf(':');
        if (colon > 0)
            requestHeaders.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    if (closeDuringHandshake) {
        m_socket->disconnectFromHost();
        return;
    }
    QByteArray response;
    if (handshakeStatus == 101) {
        QByteArray accept = QCryptographicHash::hash(requestHeaders.value("sec-websocket-key")
                                                         + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11",
                                                     QCryptographicHash::Sha1)
                                .toBase64();
        response = "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                   "Sec-WebSocket-Accept: "
            + accept + "\r\n";
    } else {
        response = "HTTP/1.1 " + QByteArray::number(handshakeStatus) + " Refused\r\nContent-Length: 0\r\n";
    }
    for (auto it = responseHeaders.cbegin(); it != responseHeaders.cend(); ++it)
        response += it.key() + ": " + it.value() + "\r\n";
    response += "\r\n";
    m_socket->write(response);
    if (handshakeStatus == 101)
        m_upgraded = true;
    else
        m_socket->disconnectFromHost();
}

void FakeWebSocketPeer::handleFrames()
{
    for (;;) {
        if (m_buffer.size() < 2)
            return;
        auto* bytes = reinterpret_cast<const uchar*>(m_buffer.constData());
        bool fin = bytes[0] & 0x80;
        int opcode = bytes[0] & 0x0f;
        bool masked = bytes[1] & 0x80;
        quint64 length = bytes[1] & 0x7f;
        qsizetype offset = 2;
        if (length == 126) {
            if (m_buffer.size() < 4)
                return;
            length = qFromBigEndian<quint16>(bytes + 2);
            offset = 4;
        } else if (length == 127) {
            if (m_buffer.size() < 10)
                return;
            length = qFromBigEndian<quint64>(bytes + 2);
            offset = 10;
        }
        qsizetype maskOffset = offset;
        if (masked)
            offset += 4;
        if (quint64(m_buffer.size()) < offset + length)
            return;
        QByteArray payload = m_buffer.mid(offset, qsizetype(length));
        if (masked) {
            for (qsizetype i = 0; i < payload.size(); ++i)
                payload[i] = char(payload[i] ^ m_buffer[maskOffset + (i % 4)]);
        }
        m_buffer.remove(0, offset + qsizetype(length));
        if (opcode == 0x9) {
            ++pingsReceived;
            if (answerPings)
                writeFrame(0xA, payload);
            continue;
        }
        if (opcode == 0x8) {
            closeReceived = true;
            if (payload.size() >= 2)
                closeCodeReceived = qFromBigEndian<quint16>(payload.constData());
            continue;
        }
        if (opcode == 0xA) {
            pongsReceived.push_back(payload);
            continue;
        }
        if (opcode != 0)
            m_messageOpcode = opcode;
        m_message += payload;
        if (!fin)
            continue;
        Frame frame{m_messageOpcode, m_message};
        m_message.clear();
        frames.push_back(frame);
        if (onFrame)
            onFrame(frame);
    }
}

void FakeWebSocketPeer::writeFrame(int opcode, const QByteArray& payload)
{
    if (!m_socket)
        return;
    QByteArray header;
    header.append(char(0x80 | opcode));
    if (payload.size() < 126) {
        header.append(char(payload.size()));
    } else if (payload.size() < 65536) {
        header.append(char(126));
        quint16 length = qToBigEndian<quint16>(quint16(payload.size()));
        header.append(reinterpret_cast<const char*>(&length), 2);
    } else {
        header.append(char(127));
        quint64 length = qToBigEndian<quint64>(quint64(payload.size()));
        header.append(reinterpret_cast<const char*>(&length), 8);
    }
    m_socket->write(header + payload);
}

void FakeWebSocketPeer::sendText(const QString& text)
{
    writeFrame(0x1, text.toUtf8());
}

void FakeWebSocketPeer::sendText(const QJsonObject& object)
{
    writeFrame(0x1, QJsonDocument(object).toJson(QJsonDocument::Compact));
}

void FakeWebSocketPeer::sendBinary(const QByteArray& data)
{
    writeFrame(0x2, data);
}

void FakeWebSocketPeer::sendPing(const QByteArray& payload)
{
    writeFrame(0x9, payload);
}

bool FakeWebSocketPeer::roundTrip()
{
    const QByteArray payload = "round-trip-" + QByteArray::number(++m_roundTrips);
    sendPing(payload);
    return pumpUntil(
        [&] { return std::find(pongsReceived.begin(), pongsReceived.end(), payload) != pongsReceived.end(); });
}

void FakeWebSocketPeer::sendClose(std::optional<int> code, const QByteArray& reason)
{
    QByteArray body;
    if (code) {
        quint16 raw = qToBigEndian<quint16>(quint16(*code));
        body.append(reinterpret_cast<const char*>(&raw), 2);
        body += reason;
    }
    writeFrame(0x8, body);
    m_socket->flush();
}

void FakeWebSocketPeer::dropConnection()
{
    if (m_socket)
        m_socket->abort();
}
