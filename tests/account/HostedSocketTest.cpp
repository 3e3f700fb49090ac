#include "account/HostedSocket.h"
#include "account/HostedAccess.h"
#include "account/HostedLLMClient.h"
#include "core/queue/SerialQueue.h"
#include "core/store/InMemoryDefaults.h"
#include "core/time/VirtualClock.h"
#include "net/FakeWebSocketPeer.h"
#include "net/NetworkError.h"
#include "net/WebSocketClient.h"
#include "product/HostedServiceError.h"
#include "product/WebSocketHandshakeError.h"
#include "stt/OpenAIRealtimeSTT.h"

#include "FakeHostedService.h"
#include "support/EventLoopPump.h"
#include "support/TaskProbe.h"

#include <QTcpServer>

using namespace std::chrono_literals;

namespace {

const QByteArray registrationRoute = "POST /v1/installations";

// What the socket reported, written on the socket's queue.
struct Events {
    std::mutex lock;
    bool opened = false;
    int closes = 0;
    std::exception_ptr closeError;
    QStringList texts;

    bool isOpen()
    {
        std::lock_guard guard(lock);
        return opened;
    }
    int closeCount()
    {
        std::lock_guard guard(lock);
        return closes;
    }
    std::exception_ptr error()
    {
        std::lock_guard guard(lock);
        return closeError;
    }
};

template <typename E>
const E* errorAs(const std::exception_ptr& error, std::optional<E>& holder)
{
    try {
        std::rethrow_exception(error);
    } catch (const E& e) {
        holder.emplace(e);
    } catch (...) {
    }
    return holder ? &*holder : nullptr;
}

}

class HostedSocketTest : public ::testing::Test {
protected:
    FakeHostedService service;
    FakeWebSocketPeer peer;
    VirtualClock clock;
    SerialQueue queue{QStringLiteral("test-hosted-socket")};
    std::shared_ptr<InMemoryDefaults> defaults = std::make_shared<InMemoryDefaults>();
    HostedAccess access{defaults, nullptr, &clock};
    Events events;

    void issueTokens(bool held = false)
    {
        service.route(registrationRoute, [this, held](const FakeHostedService::Request&) {
            auto reply = FakeHostedService::tokenReply("token-" + QByteArray::number(service.count(registrationRoute)),
                                                       double(clock.wallTime().toSecsSinceEpoch()) + 3600);
            reply.held = held;
            return reply;
        });
    }

    std::shared_ptr<HostedSocket> makeSocket(std::optional<QUrl> url = std::nullopt, Clock* socketClock = nullptr)
    {
        auto socket = std::make_shared<HostedSocket>(
            queue, url.value_or(peer.url(QStringLiteral("ws"), QStringLiteral("/v1/realtime"))), service.origin(),
            &access, socketClock);
        socket->onOpen = [this] {
            std::lock_guard guard(events.lock);
            events.opened = true;
        };
        socket->onText = [this](const QString& text) {
            std::lock_guard guard(events.lock);
            events.texts << text;
        };
        socket->onClose = [this](std::exception_ptr error) {
            std::lock_guard guard(events.lock);
            ++events.closes;
            events.closeError = error;
        };
        return socket;
    }

    QString cachedTokenNow()
    {
        auto call = probe(access.token(service.origin()));
        EXPECT_TRUE(pumpUntil([&] { return call->done; }));
        return call->value.value_or(QString());
    }
};

TEST_F(HostedSocketTest, OpensWithTheTokenOnceAndForwardsMessages)
{
    issueTokens();
    auto socket = makeSocket();
    socket->sendData("dropped before open");
    socket->connect();
    socket->connect();
    ASSERT_TRUE(pumpUntil([&] { return events.isOpen(); }));
    EXPECT_EQ(peer.requestHeaders.value("authorization"), "Bearer token-1");
    EXPECT_FALSE(peer.requestHeaders.contains("cookie"));
    EXPECT_EQ(peer.requestPath, "/v1/realtime");
    EXPECT_EQ(service.count(registrationRoute), 1);
    EXPECT_EQ(peer.connections(), 1);

    socket->sendText(QStringLiteral("{\"type\":\"ping\"}"));
    ASSERT_TRUE(pumpUntil([&] { return peer.frames.size() == 1; }));
    EXPECT_EQ(peer.frames[0].text(), QStringLiteral("{\"type\":\"ping\"}"));
    peer.sendText(QStringLiteral("hello"));
    ASSERT_TRUE(pumpUntil([&] {
        std::lock_guard guard(events.lock);
        return events.texts.size() == 1;
    }));

    // A server close without an error is reported as a disconnect.
    peer.sendClose(1000);
    ASSERT_TRUE(pumpUntil([&] { return events.closeCount() == 1; }));
    std::optional<HostedServiceError> error;
    ASSERT_TRUE(errorAs(events.error(), error));
    EXPECT_EQ(error->userText(), QStringLiteral("The free service disconnected."));
    // Closed for good: a later connect does nothing.
    socket->connect();
    ASSERT_TRUE(drainMainQueue());
    EXPECT_EQ(peer.connections(), 1);
    EXPECT_EQ(events.closeCount(), 1);
}

TEST_F(HostedSocketTest, TheUpgradeTimeOutRunsOnTheGivenClock)
{
    issueTokens();
    // A peer that takes the connection and never answers the upgrade.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    VirtualClock socketClock;
    auto socket
        = makeSocket(QUrl(QStringLiteral("ws://127.0.0.1:%1/v1/realtime").arg(silent.serverPort())), &socketClock);
    socket->connect();
    ASSERT_TRUE(pumpUntil([&] { return silent.hasPendingConnections() && socketClock.pendingTimers() == 1; }));
    socketClock.advance(WebSocketClient::upgradeTimeout - 1ms);
    ASSERT_TRUE(drainMainQueue());
    EXPECT_EQ(events.closeCount(), 0);
    socketClock.advance(1ms);
    ASSERT_TRUE(pumpUntil([&] { return events.closeCount() == 1; }));
    std::optional<NetworkError> error;
    ASSERT_TRUE(errorAs(events.error(), error));
    EXPECT_EQ(error->kind(), NetworkError::Kind::timedOut);
}

TEST_F(HostedSocketTest, ARefused401DropsTheTokenBeforeReportingIt)
{
    issueTokens();
    peer.handshakeStatus = 401;
    auto socket = makeSocket();
    socket->connect();
    ASSERT_TRUE(pumpUntil([&] { return events.closeCount() == 1; }));
    std::optional<WebSocketHandshakeError> error;
    ASSERT_TRUE(errorAs(events.error(), error));
    EXPECT_EQ(error->statusCode(), 401);
    EXPECT_EQ(cachedTokenNow(), QStringLiteral("token-2"));
    EXPECT_EQ(service.count(registrationRoute), 2);
}

TEST_F(HostedSocketTest, ARefused403KeepsTheToken)
{
    issueTokens();
    peer.handshakeStatus = 403;
    auto socket = makeSocket();
    socket->connect();
    ASSERT_TRUE(pumpUntil([&] { return events.closeCount() == 1; }));
    std::optional<WebSocketHandshakeError> error;
    ASSERT_TRUE(errorAs(events.error(), error));
    EXPECT_EQ(error->statusCode(), 403);
    EXPECT_EQ(cachedTokenNow(), QStringLiteral("token-1"));
    EXPECT_EQ(service.count(registrationRoute), 1);
}

TEST_F(HostedSocketTest, CloseWhileTheTokenIsFetchedOpensNothingButTheTokenIsCached)
{
    issueTokens(/*held*/ true);
    auto socket = makeSocket();
    socket->connect();
    ASSERT_TRUE(pumpUntil([&] { return service.heldCount() == 1; }));
    socket->close();
    service.releaseHeld();
    EXPECT_EQ(cachedTokenNow(), QStringLiteral("token-1"));
    ASSERT_TRUE(drainMainQueue());
    EXPECT_EQ(peer.connections(), 0);
    EXPECT_EQ(events.closeCount(), 0);
    EXPECT_EQ(service.count(registrationRoute), 1);
}

TEST_F(HostedSocketTest, ARefusedRegistrationClosesTheSocketWithTheServicesError)
{
    service.route(registrationRoute, FakeHostedService::Reply::json(503, "{}"));
    auto socket = makeSocket();
    socket->connect();
    ASSERT_TRUE(pumpUntil([&] { return events.closeCount() == 1; }));
    std::optional<HostedServiceError> error;
    ASSERT_TRUE(errorAs(events.error(), error));
    EXPECT_EQ(error->kind(), HostedServiceError::Kind::unavailable);
    EXPECT_EQ(peer.connections(), 0);
}

TEST_F(HostedSocketTest, CarriesARealtimeTranscriptionSessionWithTheInstallationsToken)
{
    issueTokens();
    peer.onFrame = [this](const FakeWebSocketPeer::Frame& frame) {
        if (frame.json().value(QStringLiteral("type")).toString() == QLatin1String("session.update"))
            peer.sendText(QJsonObject{{QStringLiteral("type"), QStringLiteral("session.updated")}});
    };
    OpenAIRealtimeSTT::Options options;
    options.clock = &clock;
    options.socketFactory = [this](const QUrl& url, const OpenAIRealtimeSTT::Headers&, SerialQueue& engineQueue) {
        return std::make_shared<HostedSocket>(engineQueue, url, service.origin(), &access);
    };
    const QString peerOrigin = QStringLiteral("http://127.0.0.1:") + QString::number(peer.url().port());
    OpenAIRealtimeSTT engine(QString(), peerOrigin,
                             STTConfig{{QStringLiteral("en")}, {}, {}, LiveDelay::medium, ChineseVariant::simplified},
                             QStringLiteral("gpt-live-transcribe"), options);
    engine.connect();
    ASSERT_TRUE(pumpUntil([&] { return engine.isReady(); }));
    EXPECT_EQ(peer.requestPath, "/v1/realtime?intent=transcription");
    EXPECT_EQ(peer.requestHeaders.value("authorization"), "Bearer token-1");
    EXPECT_EQ(service.count(registrationRoute), 1);
    engine.cancel();
}

TEST_F(HostedSocketTest, ChatCallsAndASocketStartedTogetherShareOneRegistration)
{
    issueTokens(/*held*/ true);
    service.route(
        "POST /v1/chat/completions",
        FakeHostedService::Reply::json(200, R"({"choices":[{"message":{"content":"Done."},"finish_reason":"stop"}]})"));
    const HostedLLMClient client = HostedLLMClient(service.origin(), &access).withClock(clock);
    const LLMRequest request{QStringLiteral("system"), QStringLiteral("user"), 50, std::chrono::seconds(20)};
    auto first = probe(client.complete(request));
    auto second = probe(client.complete(request));
    auto socket = makeSocket();
    socket->connect();
    ASSERT_TRUE(pumpUntil([&] { return service.heldCount() == 1; }));
    ASSERT_TRUE(drainMainQueue()); // every caller waits on the one fetch
    service.releaseHeld();
    ASSERT_TRUE(pumpUntil([&] { return first->done && second->done && events.isOpen(); }));
    EXPECT_EQ(first->value, QStringLiteral("Done."));
    EXPECT_EQ(second->value, QStringLiteral("Done."));
    EXPECT_EQ(service.count(registrationRoute), 1);
    EXPECT_EQ(peer.requestHeaders.value("authorization"), "Bearer token-1");
    socket->close();
}
