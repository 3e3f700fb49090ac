#include "llm/VynClient.h"

#include "core/async/CancellationSource.h"
#include "core/error/CancellationError.h"
#include "core/queue/SerialQueue.h"
#include "core/time/VirtualClock.h"
#include "net/HttpSession.h"

#include "FakeProvider.h"
#include "LLMTestSupport.h"
#include "support/EventLoopPump.h"
#include "support/TaskProbe.h"
#include "support/TextTestPrinters.h"

#include <QJsonObject>
#include <QMutex>

using namespace std::chrono_literals;

namespace {

const QString key = QStringLiteral("vyn-sk-ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");

class Lines {
public:
    VynClient::LogLine sink()
    {
        return [this](const QString& line) {
            QMutexLocker locker(&m_lock);
            m_lines.append(line);
        };
    }
    QStringList all() const
    {
        QMutexLocker locker(&m_lock);
        return m_lines;
    }

private:
    mutable QMutex m_lock;
    QStringList m_lines;
};

VynQuestions questions()
{
    return {
        {QStringLiteral("a"),
         VynQuestion::noul(QStringLiteral("Is it?"), QJsonValue(QStringLiteral("y")), QJsonValue(QStringLiteral("n")))},
        {QStringLiteral("b"), VynQuestion::noul(QStringLiteral("Is it not?"))}};
}

const QJsonObject state{{QStringLiteral("transcript"), QStringLiteral("hello there")}};

class VynClientTest : public LLMTest {
protected:
    VirtualClock clock;
    FakeProvider service;
    Lines lines;

    void SetUp() override
    {
        LLMTest::SetUp();
        VynClient::resetWarmupsForTests();
    }
    void TearDown() override
    {
        EXPECT_EQ(service.violations(), QStringList());
        for (const auto& line : lines.all())
            EXPECT_FALSE(line.contains(key.left(8)) || line.contains(QStringLiteral("hello"))) << line.toStdString();
        LLMTest::TearDown();
    }
    std::shared_ptr<VynClient> client(const QString& withKey = key)
    {
        return std::make_shared<VynClient>(withKey, service.baseURL(), VynClient::modelAlias, nullptr, lines.sink(),
                                           &clock);
    }
    static VynError errorOf(const std::shared_ptr<TaskProbe<VynResponse>>& call)
    {
        try {
            std::rethrow_exception(call->error);
        } catch (const VynError& error) {
            return error;
        } catch (...) {
        }
        return VynError::http(-12345);
    }
};

}

TEST_F(VynClientTest, AnsweredCallReturnsTheResponseAndLogsMetadata)
{
    service.reply(FakeProvider::Response::json(
        200, R"({"model":"vyn-2026-11","usage":{"input_tokens":321},"answers":{"a":{"type":"noul","noul":0.91}}})"));
    auto vyn = client();
    auto call = probe(vyn->ask(state, questions(), 1200ms, QStringLiteral("edit-route")));
    ASSERT_TRUE(pumpUntil([&] { return call->done; }, 10s));
    ASSERT_TRUE(call->value) << errorOf(call).userText().toStdString();
    EXPECT_EQ(call->value->noul(QStringLiteral("a")), 0.91);
    EXPECT_EQ(call->value->unanswered, QStringList{QStringLiteral("b")});
    EXPECT_EQ(call->value->model, QStringLiteral("vyn-2026-11"));
    EXPECT_EQ(lines.all(),
              QStringList{QStringLiteral("Vyn edit-route: HTTP 200 vyn-2026-11 %1 ms, 321 input tokens, 1/2 answers")
                              .arg(call->value->latencyMs)});
    ASSERT_EQ(service.requests().size(), 1);
    EXPECT_EQ(service.requests()[0].header("Authorization"), "Bearer " + key.toUtf8());
    EXPECT_EQ(service.requests()[0].json().value(QStringLiteral("model")).toString(), QStringLiteral("vyn-latest"));
}

TEST_F(VynClientTest, FailuresReachTheCallerAsVynErrorsWithoutTheKey)
{
    const QByteArray echo = R"({"detail":[{"loc":["body","state","transcript"],"msg":"invalid )" + key.toUtf8()
        + R"(","input":")" + key.left(20).toUtf8() + R"("}]})";
    struct Case {
        const char* name;
        FakeProvider::Response reply;
        QString text;
        QString tag;
    };
    const Case cases[] = {
        {"401", FakeProvider::Response::json(401, R"({"error":"bad key )" + key.toUtf8() + "\"}"),
         QStringLiteral("Orvalis rejected the Vyn key (HTTP 401). Check that you copied the whole key."),
         QStringLiteral("auth-401")},
        {"403", FakeProvider::Response::json(403, "{}"),
         QStringLiteral("Orvalis rejected the Vyn key (HTTP 403). Check that you copied the whole key."),
         QStringLiteral("auth-403")},
        {"422 echoing the key", FakeProvider::Response::json(422, echo),
         QStringLiteral("Orvalis rejected the request (HTTP 422: body.state.transcript)"), QStringLiteral("http-422")},
        {"429 with Retry-After", FakeProvider::Response::with(429, {{"Retry-After", "2.5"}}, "{}"),
         QStringLiteral("Orvalis rate limit reached (HTTP 429), retry after 3 s"), QStringLiteral("rate-limited")},
        {"529 without Retry-After", FakeProvider::Response::json(529, "{}"),
         QStringLiteral("Orvalis rate limit reached (HTTP 429)"), QStringLiteral("rate-limited")},
        {"HTML error page",
         FakeProvider::Response::with(502, {{"Content-Type", "text/html"}}, "<html>Bad gateway</html>"),
         QStringLiteral("Orvalis returned HTTP 502"), QStringLiteral("http-502")},
        {"2xx echoing the key",
         FakeProvider::Response::with(200, {{"Content-Type", "text/plain"}}, "denied for " + key.toUtf8()),
         QStringLiteral("Unexpected Vyn response: not a JSON object"), QStringLiteral("bad-response")},
        {"2 MB body",
         FakeProvider::Response::json(
             200, R"({"answers":{"a":{"noul":0.5}},"pad":")" + QByteArray(2 * 1024 * 1024, 'p') + "\"}"),
         QString(), QString()},
        {"5 MB body", FakeProvider::Response::json(200, QByteArray(5 * 1024 * 1024, ' ')),
         QStringLiteral("Unexpected Vyn response: the reply is too large"), QStringLiteral("bad-response")},
    };
    auto vyn = client();
    for (const auto& c : cases) {
        service.reply(c.reply);
        auto call = probe(vyn->ask(state, questions(), 1200ms, QStringLiteral("rewrite-check")));
        ASSERT_TRUE(pumpUntil([&] { return call->done; }, 10s)) << c.name;
        if (c.tag.isEmpty()) {
            EXPECT_TRUE(call->value) << c.name;
            continue;
        }
        const VynError error = errorOf(call);
        EXPECT_EQ(error.userText(), c.text) << c.name;
        EXPECT_TRUE(lines.all().last().startsWith(QStringLiteral("Vyn rewrite-check: failed after ")));
        EXPECT_TRUE(lines.all().last().endsWith(QStringLiteral(" ms (") + c.tag + QLatin1Char(')'))) << c.name;
        EXPECT_FALSE(error.userText().contains(key.left(20))) << c.name;
    }
}

TEST_F(VynClientTest, AnEmptyKeySendsNothing)
{
    auto vyn = client(QStringLiteral(" \n"));
    auto call = probe(vyn->ask(state, questions()));
    ASSERT_TRUE(pumpUntil([&] { return call->done; }));
    EXPECT_EQ(errorOf(call), VynError::notConfigured());
    EXPECT_EQ(lines.all(), QStringList{QStringLiteral("Vyn ask: failed after 0 ms (no-key)")});
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(VynClientTest, ASlowServiceEndsAtTheDeadlineAndTheRequestIsCancelled)
{
    auto stalled = FakeProvider::Response::json(200, R"({"answers":)");
    stalled.stall = true;
    service.reply(stalled);
    auto vyn = client();
    auto call = probe(vyn->ask(state, questions()));
    ASSERT_TRUE(pumpUntil([&] { return service.requests().size() == 1; }, 10s));
    clock.advance(1199ms);
    ASSERT_TRUE(drainMainQueue());
    EXPECT_FALSE(call->done);
    clock.advance(1ms);
    ASSERT_TRUE(pumpUntil([&] { return call->done; }));
    EXPECT_EQ(errorOf(call), VynError::timedOut());
    EXPECT_EQ(lines.all(), QStringList{QStringLiteral("Vyn ask: failed after 1200 ms (timeout)")});
    EXPECT_TRUE(pumpUntil([&] { return service.openRequests() == 0; })) << "the pending request was aborted";
}

TEST_F(VynClientTest, CancellingTheCallerEndsPromptlyAsCancelled)
{
    auto stalled = FakeProvider::Response::json(200, "");
    stalled.stall = true;
    service.reply(stalled);
    CancellationSource caller;
    auto vyn = client();
    auto call = probe(vyn->ask(state, questions(), 1200ms, QStringLiteral("ask"), caller.token()));
    ASSERT_TRUE(pumpUntil([&] { return service.requests().size() == 1; }, 10s));
    caller.cancel();
    ASSERT_TRUE(pumpUntil([&] { return call->done; }));
    EXPECT_TRUE(call->failedWith<CancellationError>());
}

TEST_F(VynClientTest, AnUnreachableServiceIsATransportError)
{
    QString closedPort;
    {
        FakeProvider gone;
        closedPort = gone.baseURL();
    }
    auto vyn = std::make_shared<VynClient>(key, closedPort, VynClient::modelAlias, nullptr, lines.sink(), &clock);
    auto call = probe(vyn->ask(state, questions()));
    ASSERT_TRUE(pumpUntil([&] { return call->done; }, 10s));
    EXPECT_EQ(errorOf(call).kind(), VynError::Kind::transport);
    EXPECT_TRUE(lines.all().last().contains(QStringLiteral("(network-")));
}

TEST_F(VynClientTest, DeadlineRaceOnTheVirtualClock)
{
    auto never = [this](CancellationToken token) -> QCoro::Task<int> {
        co_await Async::sleep(clock, 10s, token);
        co_return 1;
    };
    auto quick = [this](CancellationToken token) -> QCoro::Task<int> {
        co_await Async::sleep(clock, 100ms, token);
        co_return 7;
    };
    auto late = probe(VynClient::withDeadline(clock, 500ms, never));
    auto early = probe(VynClient::withDeadline(clock, 500ms, quick));
    auto zero = probe(VynClient::withDeadline(clock, 0s, quick));
    clock.advance(100ms);
    ASSERT_TRUE(pumpUntil([&] { return early->done && zero->done; }));
    EXPECT_EQ(early->value, 7);
    EXPECT_TRUE(zero->failedWith<VynError>());
    EXPECT_FALSE(late->done);
    clock.advance(400ms);
    ASSERT_TRUE(pumpUntil([&] { return late->done; }));
    EXPECT_TRUE(late->failedWith<VynError>());
}

TEST_F(VynClientTest, WarmUpIsOneModelListPerBaseAddressEvery15Seconds)
{
    service.reply(FakeProvider::Response::json(401, "{}"));
    service.setFallback([](const FakeProvider::Request&) { return FakeProvider::Response::json(200, "{}"); });
    // A session of its own, so the test can end the warm-up nobody waits for.
    const auto session = std::make_shared<HttpSession>(std::make_shared<SerialQueue>(QStringLiteral("test-network")));
    auto vyn = std::make_shared<VynClient>(key + QLatin1Char('\n'), service.baseURL(), VynClient::modelAlias, session,
                                           lines.sink(), &clock);
    vyn->prewarm();
    vyn->prewarm();
    ASSERT_TRUE(pumpUntil([&] { return lines.all().size() == 1; }, 10s));
    EXPECT_EQ(lines.all(), QStringList{QStringLiteral("Vyn prewarm: HTTP 401")});
    ASSERT_EQ(service.requests().size(), 1);
    EXPECT_EQ(service.requests()[0].method, "GET");
    EXPECT_EQ(service.requests()[0].path, "/v1/models");
    EXPECT_EQ(service.requests()[0].header("Authorization"), "Bearer " + key.toUtf8());
    clock.advance(15s);
    vyn->prewarm();
    ASSERT_TRUE(pumpUntil([&] { return service.requests().size() == 2; }, 10s));
    // The second warm-up may still be on its way back: end it while its log
    // sink lives, or its coroutine and the session outlive the test.
    HttpSession::endShared(session);
    ASSERT_TRUE(drainMainQueue());
    const QStringList logged = lines.all();
    EXPECT_EQ(logged.first(), QStringLiteral("Vyn prewarm: HTTP 401"));
    EXPECT_FALSE(logged.join(u'\n').contains(QStringLiteral("HTTP 200"))) << "a 200 logs nothing";
}

TEST(VynClientKeys, KeyResolutionPrefersTheEnvironmentAndSanitizes)
{
    using S = VynClient::KeySource;
    const QString env = VynClient::environmentVariable;
    EXPECT_EQ(VynClient::resolveKey({{env, QStringLiteral("env-key\n")}}, QStringLiteral("stored")),
              (VynClient::ResolvedKey{QStringLiteral("env-key"), S::environment}));
    EXPECT_EQ(VynClient::resolveKey({{env, QStringLiteral("  \n")}}, QStringLiteral("stored\n")),
              (VynClient::ResolvedKey{QStringLiteral("stored"), S::keyStore}));
    EXPECT_EQ(VynClient::resolveKey({{QStringLiteral("OPENAI_API_KEY"), QStringLiteral("x")}}, std::nullopt),
              std::nullopt);
    EXPECT_EQ(VynClient::rawValue(S::keyStore), QStringLiteral("the app's key store"));
    EXPECT_EQ(VynClient::rawValue(S::environment), QStringLiteral("ORVALIS_API_KEY"));
    EXPECT_FALSE(VynClient::configured(false, false, QStringLiteral("k")));
    EXPECT_FALSE(VynClient::configured(true, true, QStringLiteral("k")));
    EXPECT_FALSE(VynClient::configured(true, false, QStringLiteral(" ")));
    ASSERT_TRUE(VynClient::configured(true, false, QStringLiteral("k\n")));
    EXPECT_EQ(VynClient::configured(true, false, QStringLiteral("k\n"))->apiKey(), QStringLiteral("k"));
}
