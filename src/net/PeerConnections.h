#pragma once
// The process's own TCP connections to one peer, found among its open
// descriptors (Linux: /proc/self/fd): neither QNetworkAccessManager nor
// QWebSocket hands out its socket. Qt's HTTP thread reads a reply's body into
// memory as fast as the peer sends it, ahead of what the reader takes and
// regardless of an abort it has not got to yet; counting what such a
// connection received and shutting it down is what bounds an endless reply.
#include <QHostAddress>
#include <QList>
#include <functional>
#include <optional>

namespace PeerConnections {

struct Connection {
    int descriptor = -1;
    quint16 localPort = 0;
};

// Calls `visit` for every connected TCP socket of the process whose peer
// port is `peerPort`, whose local port is `localPort` (when given) and whose
// peer address is one of `peers` (when not empty).
void forEach(quint16 peerPort, std::optional<quint16> localPort, const QList<QHostAddress>& peers,
             const std::function<void(const Connection&)>& visit);

// The bytes the connection has received so far (the kernel's count, which
// includes what nobody has read yet); nothing when it is gone.
std::optional<quint64> bytesReceived(const Connection& connection);

// Ends both directions of the connection when it is still the same one (the
// descriptor may have been closed and reused); the descriptor stays open for
// its owner, whose next read sees the end.
void shutDown(const Connection& connection, quint16 peerPort);

}
