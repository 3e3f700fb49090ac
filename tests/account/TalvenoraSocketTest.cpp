#include "AccountSessionFixture.h"

#include "account/TalvenoraSocket.h"

#include <QWebSocket>
#include <QWebSocketServer>
#include <mutex>

using namespace Qt::StringLiterals;
using Kind = HostedServiceError::Kind;
using Response = FakeAccountService::Response;

namespace {
// What the engine would see; callbacks arrive on the engine's queue.
struct Seen {
    std::mutex lock;
    int opens = 0;
    QStringList texts;
    std::vector<std::exception_ptr> closes;

    int openCount()
    {
        std::lock_guard guard(lock);
        return opens;
    }
    size_t closeCount()
    {
        std::lock_guard guard(lock);
        return closes.size();
    }
};
}

class TalvenoraSocketTest : public AccountSessionFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&server, &QWebSocketServer::newConnection, [this] {
            while (auto* peer = server.nextPendingConnection()) {
                peers.push_back(peer);
                bearers.append(peer->request().rawHeader("Authorization"));
                QObject::connect(peer, &QWebSocket::textMessageReceived,
                                 [this](const QString& text) { received.append(text); });
            }
        });
    }

    std::unique_ptr<TalvenoraSocket> makeSocket()
    {
        auto socket = std::make_unique<TalvenoraSocket>(
            engine, QUrl(u"ws://127.0.0.1:"_s + QString::number(server.serverPort()) + u"/v1/realtime"_s), &session);
        socket->onOpen = [this] {
            std::lock_guard guard(seen.lock);
            ++seen.opens;
        };
        socket->onText = [this](const QString& text) {
            std::lock_guard guard(seen.lock);
            seen.texts.append(text);
        };
        socket->onClose = [this](std::exception_ptr error) {
            std::lock_guard guard(seen.lock);
            seen.closes.push_back(error);
        };
        return socket;
    }

    TalvenoraSession session{options()};
    SerialQueue engine{u"test.engine"_s};
    QWebSocketServer server{u"realtime"_s, QWebSocketServer::NonSecureMode};
    std::vector<QWebSocket*> peers;
    QList<QByteArray> bearers;
    QStringList received;
    Seen seen;
};

TEST_F(TalvenoraSocketTest, ConnectsOnceWithTheRealtimeCredentialAsBearer)
{
    signedIn();
    service.route("quive/realtime-token", Response::json(200, {{"token"_L1, u"ek_live"_s}}));
    auto socket = makeSocket();
    socket->sendText(u"dropped before the credential"_s);
    socket->connect();
    socket->connect();
    ASSERT_TRUE(pumpUntil([&] { return seen.openCount() == 1; }));
    EXPECT_EQ(service.count("quive/realtime-token"), 1);
    ASSERT_EQ(peers.size(), 1u);
    EXPECT_EQ(bearers.value(0), "Bearer ek_live");

    socket->sendText(u"{\"type\":\"hello\"}"_s);
    ASSERT_TRUE(pumpUntil([&] { return received.size() == 1; }));
    EXPECT_EQ(received.value(0), u"{\"type\":\"hello\"}"_s);
    peers.at(0)->sendTextMessage(u"{\"type\":\"ready\"}"_s);
    ASSERT_TRUE(pumpUntil([&] {
        std::lock_guard guard(seen.lock);
        return seen.texts.size() == 1;
    }));

    // The peer's orderly close is still an end with an error, reported once.
    peers.at(0)->close();
    ASSERT_TRUE(pumpUntil([&] { return seen.closeCount() == 1; }));
    ASSERT_TRUE(drainMainQueue());
    EXPECT_EQ(seen.closeCount(), 1u);
    expectHostedError(seen.closes.at(0), Kind::unavailable, u"Talvenora transcription disconnected."_s);
}

TEST_F(TalvenoraSocketTest, CloseDuringTheCredentialFetchOpensNothingAndReportsNothing)
{
    signedIn();
    service.route("quive/realtime-token", Response::json(200, {{"token"_L1, u"ek_late"_s}}));
    service.hold("quive/realtime-token");
    auto socket = makeSocket();
    socket->connect();
    ASSERT_TRUE(pumpUntil([&] { return service.waiting() == 1; }));
    socket->close();
    service.release("quive/realtime-token");
    ASSERT_TRUE(pumpUntil([&] { return service.waiting() == 0; }));
    ASSERT_TRUE(drainMainQueue());
    EXPECT_TRUE(peers.empty());
    EXPECT_EQ(seen.closeCount(), 0u);
    EXPECT_EQ(seen.openCount(), 0);
}

TEST_F(TalvenoraSocketTest, AFailedFetchEndsTheSocketOnceWithItsError)
{
    signedIn();
    service.route("quive/realtime-token", Response::json(401, {}));
    auto socket = makeSocket();
    socket->connect();
    ASSERT_TRUE(pumpUntil([&] { return seen.closeCount() == 1; }));
    expectHostedError(seen.closes.at(0), Kind::signInRequired, HostedServiceError::sessionExpiredMessage());
    socket->connect(); // a socket connects at most once
    ASSERT_TRUE(drainMainQueue());
    EXPECT_EQ(service.count("quive/realtime-token"), 1);
    EXPECT_EQ(seen.closeCount(), 1u);
    EXPECT_TRUE(peers.empty());
}
