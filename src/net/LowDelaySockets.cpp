#include "net/LowDelaySockets.h"

#include <dirent.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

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

// Calls `visit` for every connected TCP socket of the process that matches.
void forEachConnection(quint16 peerPort, std::optional<quint16> localPort, const std::function<void(int)>& visit)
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
        if (localPort) {
            sockaddr_storage local{};
            length = sizeof local;
            if (getsockname(int(fd), reinterpret_cast<sockaddr*>(&local), &length) != 0 || portOf(local) != *localPort)
                continue;
        }
        visit(int(fd));
    }
    closedir(folder);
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
