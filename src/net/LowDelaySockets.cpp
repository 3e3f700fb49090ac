#include "net/LowDelaySockets.h"

#include "net/PeerConnections.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <functional>

namespace {

void forEachConnection(quint16 peerPort, std::optional<quint16> localPort, const std::function<void(int)>& visit)
{
    PeerConnections::forEach(peerPort, localPort, {},
                             [&visit](const PeerConnections::Connection& connection) { visit(connection.descriptor); });
}

}

namespace LowDelaySockets {

int apply(quint16 peerPort, std::optional<quint16> localPort)
{
    int changed = 0;
    forEachConnection(peerPort, localPort, [&changed](int fd) {
        int on = 0;
        socklen_t length = sizeof on;
        if (getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, &length) == 0 && on)
            return;
        on = 1;
        if (setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) == 0)
            ++changed;
    });
    return changed;
}

std::optional<bool> isSet(quint16 peerPort, quint16 localPort)
{
    std::optional<bool> result;
    forEachConnection(peerPort, localPort, [&result](int fd) {
        int on = 0;
        socklen_t length = sizeof on;
        if (getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, &length) == 0)
            result = on != 0;
    });
    return result;
}

}
