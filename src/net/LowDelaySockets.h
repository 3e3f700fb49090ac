#pragma once
// Turns Nagle's algorithm off (TCP_NODELAY) on the process's own TCP
// connections. Our requests and audio frames are small writes that want an
// answer at once; with Nagle's algorithm on, a write that follows another
// waits for the peer's (delayed) acknowledgement first.
//
// Neither QNetworkAccessManager nor QWebSocket gives access to its socket, so
// the connections are found among the process's open descriptors by their
// ports (Linux: /proc/self/fd). Every connection to that peer port gets the
// option, which is what each of them wants too.
#include <QtGlobal>
#include <optional>

namespace LowDelaySockets {

// Sets TCP_NODELAY on the connected TCP sockets of this process whose peer
// port is `peerPort` (and whose local port is `localPort`, when given).
// Returns how many sockets were changed.
int apply(quint16 peerPort, std::optional<quint16> localPort = std::nullopt);

// Whether the connection from `localPort` to `peerPort` has TCP_NODELAY set;
// nothing when no such connection is open.
std::optional<bool> isSet(quint16 peerPort, quint16 localPort);

}
