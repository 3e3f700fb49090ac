#include "net/PeerConnections.h"

#include <dirent.h>
#include <netinet/in.h>
#include <linux/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace {

std::optional<quint16> portOf(const sockaddr_storage& address)
{
    if (address.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return std::nullopt;
}

bool isStreamSocket(int fd)
{
    int type = 0;
    socklen_t length = sizeof type;
    return getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) == 0 && type == SOCK_STREAM;
}

std::optional<quint16> localPortOf(int fd)
{
    sockaddr_storage local{};
    socklen_t length = sizeof local;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0)
        return std::nullopt;
    return portOf(local);
}

// An IPv4 peer reached through an IPv6 socket shows as ::ffff:a.b.c.d.
bool isOneOf(const sockaddr_storage& peer, const QList<QHostAddress>& peers)
{
    if (peers.isEmpty())
        return true;
    const QHostAddress address(reinterpret_cast<const sockaddr*>(&peer));
    for (const QHostAddress& candidate : peers) {
        if (candidate.isEqual(address, QHostAddress::TolerantConversion))
            return true;
    }
    return false;
}

}

namespace PeerConnections {

void forEach(quint16 peerPort, std::optional<quint16> localPort, const QList<QHostAddress>& peers,
             const std::function<void(const Connection&)>& visit)
{
    DIR* folder = opendir("/proc/self/fd");
    if (!folder)
        return;
    const int own = dirfd(folder);
    while (const dirent* entry = readdir(folder)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || fd == own || !isStreamSocket(int(fd)))
            continue;
        sockaddr_storage peer{};
        socklen_t length = sizeof peer;
        if (getpeername(int(fd), reinterpret_cast<sockaddr*>(&peer), &length) != 0 || portOf(peer) != peerPort)
            continue;
        const std::optional<quint16> local = localPortOf(int(fd));
        if (!local || (localPort && *local != *localPort) || !isOneOf(peer, peers))
            continue;
        visit(Connection{.descriptor = int(fd), .localPort = *local});
    }
    closedir(folder);
}

std::optional<quint64> bytesReceived(const Connection& connection)
{
    tcp_info info{};
    socklen_t length = sizeof info;
    if (localPortOf(connection.descriptor) != connection.localPort
        || getsockopt(connection.descriptor, IPPROTO_TCP, TCP_INFO, &info, &length) != 0)
        return std::nullopt;
    return info.tcpi_bytes_received;
}

void shutDown(const Connection& connection, quint16 peerPort)
{
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    if (localPortOf(connection.descriptor) != connection.localPort
        || getpeername(connection.descriptor, reinterpret_cast<sockaddr*>(&peer), &length) != 0
        || portOf(peer) != peerPort)
        return;
    ::shutdown(connection.descriptor, SHUT_RDWR);
}

}
