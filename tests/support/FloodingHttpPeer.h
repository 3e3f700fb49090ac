#pragma once
// A loopback HTTP server on a thread of its own that answers the first request
// with an endless chunked body, written as fast as the kernel takes it (unlike
// EndlessHttpPeer, which the test's event loop paces). It stops when the
// client shuts or closes the connection.
#include <QByteArray>
#include <QString>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

class FloodingHttpPeer {
public:
    FloodingHttpPeer()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(m_listener, 1) == 0
            && ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~FloodingHttpPeer()
    {
        // Both calls wake the thread where it blocks (accept, recv or send).
        ::shutdown(m_listener, SHUT_RDWR);
        if (const int client = m_client.load(); client >= 0)
            ::shutdown(client, SHUT_RDWR);
        m_thread.join();
        ::close(m_listener);
    }
    FloodingHttpPeer(const FloodingHttpPeer&) = delete;
    FloodingHttpPeer& operator=(const FloodingHttpPeer&) = delete;

    QString baseURL() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    // Bytes the kernel took from the server so far.
    qint64 sent() const { return m_sent.load(); }
    // Whether the client ended the connection.
    bool cutOff() const { return m_cutOff.load(); }

private:
    void serve()
    {
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client < 0)
            return;
        m_client = client;
        QByteArray request;
        char buffer[4096];
        while (!request.contains("\r\n\r\n")) {
            const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            request.append(buffer, got);
        }
        const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n"
                                "b\r\n{\"text\": \"x\r\n";
        const QByteArray chunk = "10000\r\n" + QByteArray(65536, 'x') + "\r\n";
        bool open = ::send(client, head.constData(), size_t(head.size()), MSG_NOSIGNAL) > 0;
        while (open) {
            // A client that shuts its side sends its end at once, even while
            // it no longer reads what is already on the way.
            pollfd watch{.fd = client, .events = POLLOUT | POLLRDHUP, .revents = 0};
            if (::poll(&watch, 1, -1) < 0 || (watch.revents & (POLLRDHUP | POLLHUP | POLLERR)))
                break;
            const ssize_t written
                = ::send(client, chunk.constData(), size_t(chunk.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
            open = written > 0 || (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
            if (written > 0)
                m_sent += written;
        }
        m_cutOff = true;
        m_client = -1;
        ::close(client);
    }

    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<int> m_client = -1;
    std::atomic<qint64> m_sent = 0;
    std::atomic<bool> m_cutOff = false;
    std::thread m_thread;
};
