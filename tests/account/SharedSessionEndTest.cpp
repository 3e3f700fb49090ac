// The shared HTTP sessions that end with the application (the rewrite-check
// client's, the key checks' and the hosted service's) cancel a request still
// in flight at their end: a request nobody waits for would otherwise keep its
// coroutine, the session and its network thread past the application.
#include "account/HostedTransport.h"
#include "core/error/CancellationError.h"
#include "llm/KeyVerifier.h"
#include "llm/VynClient.h"

#include "support/EventLoopPump.h"
#include "support/TaskProbe.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Takes connections and never answers, so a request stays in flight.
class SilentPeer {
public:
    SilentPeer()
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                ++m_connections;
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->readAll(); });
            }
        });
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/v1/models").arg(m_server.serverPort())); }
    int connections() const { return m_connections; }

private:
    QTcpServer m_server;
    int m_connections = 0;
};

struct SharedSession {
    const char* name;
    std::shared_ptr<HttpTransport> (*session)();
    void (*end)();
};

}

TEST(SharedSessionEndTest, TheEndCancelsARequestInFlight)
{
    const SharedSession sessions[] = {
        {"rewrite check", &VynClient::sharedSession, &VynClient::endSharedSession},
        {"key checks", &KeyVerifier::sharedSession, &KeyVerifier::endSharedSession},
        {"hosted service", &HostedTransport::session, &HostedTransport::resetForTests},
    };
    for (const SharedSession& shared : sessions) {
        SCOPED_TRACE(shared.name);
        SilentPeer peer;
        HttpRequest request;
        request.url = peer.url();
        request.method = "GET";
        request.timeout = 600s;
        auto call = probe(shared.session()->send(request, {}, {}));
        ASSERT_TRUE(pumpUntil([&] { return peer.connections() == 1; }));
        EXPECT_FALSE(call->done);

        shared.end();
        // The end lets the callers on this thread take the cancellation at once.
        EXPECT_TRUE(call->done);
        ASSERT_TRUE(pumpUntil([&] { return call->done; }, 5s));
        EXPECT_TRUE(call->failedWith<CancellationError>());
    }
}
