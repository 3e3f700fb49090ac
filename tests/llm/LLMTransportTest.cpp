#include "core/async/CancellationSource.h"
#include "core/error/CancellationError.h"
#include "core/queue/SerialQueue.h"
#include "core/store/InMemoryDefaults.h"
#include "core/time/VirtualClock.h"
#include "net/LLMConnectionPool.h"
#include "llm/LLMWarmup.h"
#include "net/HttpExchange.h"
#include "net/HttpSession.h"
#include "net/NetworkError.h"
#include "product/CleanupModel.h"
#include "product/Settings.h"

#include "FakeProvider.h"
#include "LLMTestSupport.h"
#include "support/EventLoopPump.h"
#include "support/TaskProbe.h"
#include "support/TextTestPrinters.h"

#include <QTcpServer>
#include <QTcpSocket>

using namespace std::chrono_literals;

namespace {

HttpRequest modelsRequest(const QString& base, const QByteArray& method = "GET")
{
    HttpRequest request;
    request.url = QUrl(base + QStringLiteral("/v1/models"));
    request.method = method;
    request.setHeader("Authorization", "Bearer sk-x");
    return request;
}

}

using LLMTransportTest = LLMTest;

TEST_F(LLMTransportTest, KeepsAtMostFourRequestsInFlightPerHostAndCancelFreesASlot)
{
    FakeProvider provider;
    auto stalled = FakeProvider::Response::json(200, "{");
    stalled.stall = true;
    provider.setFallback([stalled](const FakeProvider::Request&) { return stalled; });
    VirtualClock clock;
    auto network = std::make_shared<SerialQueue>(QStringLiteral("test-network"));
    auto session = std::make_shared<HttpSession>(network);
    // Everything the session was asked to send has gone out once its queue is idle.
    auto sent = [&] {
        network->sync([] {});
        return drainMainQueue();
    };
    std::vector<CancellationSource> sources(6);
    std::vector<std::shared_ptr<TaskProbe<HttpReply>>> calls;
    for (auto& source : sources)
        calls.push_back(
            probe(HttpExchange::readWhole(clock, session, modelsRequest(provider.baseURL()), source.token())));
    ASSERT_TRUE(pumpUntil([&] { return provider.requests().size() == 4; }));
    ASSERT_TRUE(sent());
    EXPECT_EQ(provider.requests().size(), 4);

    sources[0].cancel();
    ASSERT_TRUE(pumpUntil([&] { return calls[0]->done; }));
    EXPECT_TRUE(calls[0]->failedWith<CancellationError>());
    ASSERT_TRUE(pumpUntil([&] { return provider.requests().size() == 5; }))
        << "the cancelled slot went to a waiting request";
    sources[5].cancel(); // still waiting: it never reaches the server
    ASSERT_TRUE(pumpUntil([&] { return calls[5]->done; }));
    ASSERT_TRUE(sent());
    EXPECT_EQ(provider.requests().size(), 5);
    for (int i = 1; i < 5; ++i)
        sources[i].cancel();
    ASSERT_TRUE(pumpUntil([&] { return provider.openRequests() == 0; })) << "cancelled replies are aborted";
}

TEST_F(LLMTransportTest, RefusesARedirectToAnotherOriginForAKeyedRequest)
{
    FakeProvider target;
    FakeProvider provider;
    FakeProvider::Response redirect;
    redirect.status = 307;
    redirect.headers = {{"Location", (target.baseURL() + QStringLiteral("/v1/models")).toUtf8()}};
    provider.reply(redirect);
    VirtualClock clock;
    auto call = probe(
        HttpExchange::readWhole(clock, LLMConnectionPool::shared().current(), modelsRequest(provider.baseURL()), {}));
    ASSERT_TRUE(pumpUntil([&] { return call->done; }, 5s));
    EXPECT_TRUE(call->failedWith<NetworkError>());
    EXPECT_TRUE(target.requests().isEmpty()) << "the key never reached the other origin";
}

TEST_F(LLMTransportTest, ResetReplacesTheSessionWhileRequestsInFlightFinish)
{
    FakeProvider provider;
    auto& pool = LLMConnectionPool::shared();
    auto first = pool.current();
    EXPECT_EQ(pool.current(), first);
    const auto generation = pool.generation();
    VirtualClock clock;
    auto slow = FakeProvider::Response::json(200, R"({"data":[]})");
    provider.reply(slow);
    auto inFlight = probe(HttpExchange::readWhole(clock, first, modelsRequest(provider.baseURL()), {}));
    pool.reset();
    pool.reset();
    EXPECT_EQ(pool.generation(), generation + 2);
    EXPECT_NE(pool.current(), first);
    first.reset(); // only the request in flight holds the old session now
    ASSERT_TRUE(pumpUntil([&] { return inFlight->done; }));
    ASSERT_TRUE(inFlight->value);
    EXPECT_EQ(inFlight->value->head.status, 200);
    EXPECT_EQ(inFlight->value->body, R"({"data":[]})");

    auto fixture = std::make_shared<HttpSession>(std::make_shared<SerialQueue>(QStringLiteral("fixture")));
    auto previous = pool.installFixture(fixture);
    EXPECT_EQ(pool.current(), fixture);
    EXPECT_EQ(pool.generation(), generation + 2);
    EXPECT_EQ(pool.installFixture(previous), fixture);
}

TEST_F(LLMTransportTest, ConnectionFailuresAreTransportErrors)
{
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const auto port = closed.serverPort();
    closed.close();
    VirtualClock clock;
    auto call = probe(HttpExchange::readWhole(clock, LLMConnectionPool::shared().current(),
                                              modelsRequest(QStringLiteral("http://127.0.0.1:%1").arg(port)), {}));
    ASSERT_TRUE(pumpUntil([&] { return call->done; }, 5s));
    ASSERT_TRUE(call->failedWith<NetworkError>());
    try {
        std::rethrow_exception(call->error);
    } catch (const NetworkError& e) {
        EXPECT_EQ(e.kind(), NetworkError::Kind::cannotConnectToHost);
        EXPECT_EQ(e.urlCode(), -1004);
    }
}

TEST_F(LLMTransportTest, WarmUpSendsOneHeadRequestPerWindowWithoutCredentials)
{
    FakeProvider openAI;
    FakeProvider anthropic;
    openAI.setFallback([](const FakeProvider::Request&) { return FakeProvider::Response::json(200, {}); });
    anthropic.setFallback([](const FakeProvider::Request&) { return FakeProvider::Response::json(200, {}); });
    Settings settings(std::make_shared<InMemoryDefaults>());
    settings.setOpenAIBaseURL(openAI.baseURL());
    settings.setAnthropicBaseURL(anthropic.baseURL());
    settings.setCleanupModel(CleanupModel::luna6);
    settings.setUsesHostedService(false);
    VirtualClock clock;
    clock.advance(1h);

    LLMWarmup::prewarm(settings, clock);
    ASSERT_TRUE(pumpUntil([&] { return openAI.requests().size() == 1; }));
    const auto& head = openAI.requests().first();
    EXPECT_EQ(head.method, "HEAD");
    EXPECT_EQ(head.path, "/v1/models");
    EXPECT_TRUE(head.header("Authorization").isEmpty());

    clock.advance(14900ms);
    LLMWarmup::prewarm(settings, clock);
    clock.advance(100ms);
    settings.setCleanupModel(CleanupModel::haiku45);
    LLMWarmup::prewarm(settings, clock);
    ASSERT_TRUE(pumpUntil([&] { return anthropic.requests().size() == 1; }));
    EXPECT_EQ(openAI.requests().size(), 1);

    LLMConnectionPool::shared().reset(); // forgets the window
    LLMWarmup::prewarm(settings, clock);
    ASSERT_TRUE(pumpUntil([&] { return anthropic.requests().size() == 2; }));

    // The hosted service sends nothing and leaves the window alone; a bad address still claims it.
    LLMWarmup::reset();
    settings.setUsesHostedService(true);
    if (settings.usesHostedService()) // only where this build offers the hosted service
        LLMWarmup::prewarm(settings, clock);
    settings.setUsesHostedService(false);
    settings.setAnthropicBaseURL(QStringLiteral("not a url"));
    LLMWarmup::prewarm(settings, clock);
    settings.setAnthropicBaseURL(anthropic.baseURL());
    LLMWarmup::prewarm(settings, clock);
    ASSERT_TRUE(pumpUntil([&] { return anthropic.requests().size() >= 2; }));
    ASSERT_TRUE(drainMainQueue());
    EXPECT_EQ(anthropic.requests().size(), 2);
}
