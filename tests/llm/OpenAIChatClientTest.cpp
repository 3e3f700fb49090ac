#include "llm/OpenAIChatClient.h"
#include "core/time/VirtualClock.h"
#include "net/LLMConnectionPool.h"
#include "llm/PriorityTierSupport.h"
#include "llm/SamplingSupport.h"
#include "llm/VerifierStreamError.h"
#include "llm/VerifierStreamingSupport.h"
#include "net/HttpExchange.h"
#include "net/NetworkError.h"
#include "product/LLMError.h"

#include "FakeProvider.h"
#include "LLMTestSupport.h"
#include "ScriptedTransport.h"
#include "support/EndlessHttpPeer.h"
#include "support/EventLoopPump.h"
#include "support/TaskProbe.h"
#include "support/TextTestPrinters.h"

#include <QJsonArray>

using namespace std::chrono_literals;

namespace {

const QString model = QStringLiteral("gpt-6-luna");
const QString key = QStringLiteral("sk-test-0123456789abcdef");

QByteArray answer(const QByteArray& content, const QByteArray& finish = "\"stop\"", const QByteArray& extra = {})
{
    return R"({"choices":[{"index":0,"message":{"role":"assistant","content":)" + content
        + R"(,"refusal":null},"finish_reason":)" + finish + "}]" + extra + "}";
}

QByteArray streamChunk(const QByteArray& delta, const QByteArray& finish = "null")
{
    return R"(data: {"choices":[{"index":0,"delta":)" + delta + R"(,"finish_reason":)" + finish + "}]}\n\n";
}

const QByteArray temperatureRefusal
    = R"({"error":{"message":"Unsupported value: 'temperature' does not support 0","param":"temperature","code":"unsupported_value"}})";
const QByteArray tierRefusal
    = R"({"error":{"message":"service_tier is not supported","param":"service_tier","code":"unsupported_value"}})";

LLMRequest request(std::chrono::duration<double> timeout = 30s)
{
    return {QStringLiteral("Clean the text."), QStringLiteral("hello there"), 256, timeout};
}

template <typename T>
QString errorCode(const std::shared_ptr<TaskProbe<T>>& call)
{
    try {
        std::rethrow_exception(call->error);
    } catch (const AppError& e) {
        return e.domain() + QLatin1Char('/') + e.code();
    } catch (...) {
        return QStringLiteral("unknown");
    }
}

class OpenAIChatClientTest : public LLMTest {
protected:
    VirtualClock clock;
    FakeProvider provider;
    LoggedLines log;

    OpenAIChatClient client(bool priority = false) const
    {
        return OpenAIChatClient(key, provider.baseURL(), model, priority).withClock(const_cast<VirtualClock&>(clock));
    }
    std::shared_ptr<TaskProbe<QString>> run(QCoro::Task<QString> task)
    {
        auto call = probe(std::move(task));
        EXPECT_TRUE(pumpUntil([&] { return call->done; }, 10s));
        return call;
    }
    void TearDown() override
    {
        EXPECT_EQ(provider.violations(), QStringList());
        for (const auto& line : log.lines())
            EXPECT_FALSE(line.contains(key) || line.contains(QStringLiteral("hello there"))) << line.toStdString();
        LLMTest::TearDown();
    }
};

}

TEST_F(OpenAIChatClientTest, PlainCallSendsTheExactRequestAndLogsTheReply)
{
    auto reply = FakeProvider::Response::json(
        200,
        answer("\"Hello there.\"", "\"stop\"",
               R"(,"service_tier":"default","usage":{"prompt_tokens":12,"completion_tokens":3})"));
    reply.headers.append({QByteArray("openai-processing-ms"), QByteArray("42")});
    provider.reply(reply);
    QStringList captured;
    LLMCallContext context;
    context.label = QStringLiteral("rewrite s1");
    context.metadataCapture = [&](const QString& line) { captured.append(line); };
    auto call = run(client().complete(request(), context));
    ASSERT_TRUE(call->value) << errorCode(call).toStdString();
    EXPECT_EQ(*call->value, QStringLiteral("Hello there."));

    ASSERT_EQ(provider.requests().size(), 1);
    const auto& sent = provider.requests().first();
    EXPECT_EQ(sent.header("Authorization"), "Bearer " + key.toUtf8());
    const QJsonObject body = sent.json();
    EXPECT_EQ(body.value(QLatin1String("model")).toString(), model);
    EXPECT_EQ(body.value(QLatin1String("max_completion_tokens")).toInt(), 256);
    EXPECT_EQ(body.value(QLatin1String("reasoning_effort")).toString(), QStringLiteral("none"));
    EXPECT_EQ(
        body.value(QLatin1String("messages")).toArray().at(1).toObject().value(QLatin1String("content")).toString(),
        QStringLiteral("hello there"));
    EXPECT_FALSE(body.contains(QLatin1String("temperature")));
    EXPECT_FALSE(body.contains(QLatin1String("service_tier")));
    EXPECT_FALSE(body.contains(QLatin1String("stream")));
    EXPECT_EQ(
        captured,
        QStringList{QStringLiteral("LLM call rewrite s1 gpt-6-luna: HTTP 200 0 ms tier=default configured_tier=omitted "
                                   "requested_tier=omitted returned_tier=default tier_fallback=none prompt_tokens=12 "
                                   "completion_tokens=3 processing_ms=42")});
    EXPECT_TRUE(log.starting(QStringLiteral("LLM failure")).isEmpty());
}

TEST_F(OpenAIChatClientTest, RefusedTemperatureAndTierAreRetriedOnceEachAndRemembered)
{
    provider.reply(FakeProvider::Response::json(400, temperatureRefusal));
    provider.reply(FakeProvider::Response::json(400, tierRefusal));
    provider.reply(FakeProvider::Response::json(200, answer("\"one\"")));
    provider.reply(FakeProvider::Response::json(200, answer("\"two\"")));
    auto first = run(client(true).completeDeterministic(request()));
    ASSERT_TRUE(first->value) << errorCode(first).toStdString();
    EXPECT_EQ(*first->value, QStringLiteral("one"));
    ASSERT_EQ(provider.requests().size(), 3);
    EXPECT_EQ(provider.requests()[0].json().value(QLatin1String("temperature")), QJsonValue(0));
    EXPECT_EQ(provider.requests()[0].json().value(QLatin1String("service_tier")).toString(),
              QStringLiteral("priority"));
    EXPECT_FALSE(provider.requests()[1].json().contains(QLatin1String("temperature")));
    EXPECT_TRUE(provider.requests()[1].json().contains(QLatin1String("service_tier")));
    EXPECT_FALSE(provider.requests()[2].json().contains(QLatin1String("service_tier")));
    const auto calls = log.starting(QStringLiteral("LLM call"));
    ASSERT_EQ(calls.size(), 1) << "refused attempts are not logged as calls";
    EXPECT_TRUE(calls.first().contains(QStringLiteral("tier_fallback=explicit_400")));

    auto second = run(client(true).completeDeterministic(request()));
    ASSERT_TRUE(second->value);
    ASSERT_EQ(provider.requests().size(), 4);
    EXPECT_FALSE(provider.requests()[3].json().contains(QLatin1String("temperature")));
    EXPECT_FALSE(provider.requests()[3].json().contains(QLatin1String("service_tier")));
    EXPECT_TRUE(log.starting(QStringLiteral("LLM call")).last().contains(QStringLiteral("tier_fallback=memoized_400")));
}

TEST_F(OpenAIChatClientTest, TierRefusalFollowedByTemperatureRefusalEndsTheCall)
{
    provider.reply(FakeProvider::Response::json(400, tierRefusal));
    provider.reply(FakeProvider::Response::json(400, temperatureRefusal));
    auto call = run(client(true).completeDeterministic(request()));
    ASSERT_TRUE(call->failedWith<LLMError>());
    EXPECT_EQ(provider.requests().size(), 2);
    EXPECT_EQ(errorCode(call), QStringLiteral("llm/http"));
    EXPECT_EQ(log.starting(QStringLiteral("LLM failure")),
              QStringList{QStringLiteral("LLM failure class=http domain=LLMError code=400 elapsed_ms=0")});
}

TEST_F(OpenAIChatClientTest, BadRepliesEndInTheirErrorsWithUserTexts)
{
    QByteArray html = "<html><body>" + QByteArray(300, 'p') + "</body></html>";
    auto huge = FakeProvider::Response::json(200, QByteArray(50 * 1024 * 1024, ' '));
    auto cut = FakeProvider::Response::json(200, answer("\"partial"));
    cut.closeEarly = true;
    cut.stall = false;
    const struct {
        const char* name;
        FakeProvider::Response reply;
        QString code;
        QString userText;
    } cases[] = {
        {"truncated JSON", FakeProvider::Response::json(200, answer("\"x\"").left(30)),
         QStringLiteral("llm/badResponse"), QStringLiteral("Unexpected response: not a text response")},
        {"error body with 200", FakeProvider::Response::json(200, R"({"error":{"message":"overloaded"}})"),
         QStringLiteral("llm/badResponse"), QStringLiteral("Unexpected response: not a text response")},
        {"empty choices",
         FakeProvider::Response::json(200, R"({"choices":[]})"),
         QStringLiteral("llm/badResponse"),
         {}},
        {"HTML from a proxy", FakeProvider::Response::with(500, {{"Content-Type", "text/html"}}, html),
         QStringLiteral("llm/http"), QStringLiteral("HTTP 500: ") + QString::fromLatin1(html.left(200))},
        {"refusal",
         FakeProvider::Response::json(200, answer("\"I will\"").replace("\"refusal\":null", "\"refusal\":\"no\"")),
         QStringLiteral("llm/refused"), QStringLiteral("The model declined the request")},
        {"length",
         FakeProvider::Response::json(200, answer("\"cut\"", "\"length\"")),
         QStringLiteral("llm/outputLimit"),
         {}},
        {"no finish reason", FakeProvider::Response::json(200, answer("\"x\"", "null")),
         QStringLiteral("llm/badResponse"),
         QStringLiteral("Unexpected response: The provider did not return a completed text response")},
        {"key rejected", FakeProvider::Response::json(401, "{}"), QStringLiteral("llm/http"),
         QStringLiteral("The API key was rejected (HTTP 401)")},
        {"50 MB body", huge, QStringLiteral("llm/badResponse"), {}},
        {"connection closed mid-body", cut, QStringLiteral("network/networkConnectionLost"), {}},
    };
    for (const auto& c : cases) {
        provider.reply(c.reply);
        auto call = run(client().complete(request()));
        ASSERT_TRUE(call->error) << c.name;
        EXPECT_EQ(errorCode(call), c.code) << c.name;
        if (!c.userText.isEmpty()) {
            try {
                std::rethrow_exception(call->error);
            } catch (const AppError& e) {
                EXPECT_EQ(e.userText(), c.userText) << c.name;
            }
        }
    }
    EXPECT_EQ(log.starting(QStringLiteral("LLM failure")).size(), std::size(cases));
}

TEST_F(OpenAIChatClientTest, AStalledReplyEndsAtTheBudgetWithoutARetry)
{
    auto stalled = FakeProvider::Response::json(200, "{\"choi");
    stalled.stall = true;
    provider.reply(stalled);
    auto call = probe(client().complete(request(5s)));
    ASSERT_TRUE(pumpUntil([&] { return provider.requests().size() == 1; }));
    clock.advance(4999ms);
    ASSERT_TRUE(drainMainQueue());
    EXPECT_FALSE(call->done);
    clock.advance(1ms);
    ASSERT_TRUE(pumpUntil([&] { return call->done; }));
    EXPECT_EQ(errorCode(call), QStringLiteral("network/timedOut"));
    EXPECT_EQ(provider.requests().size(), 1);
    EXPECT_EQ(
        log.starting(QStringLiteral("LLM failure")),
        QStringList{QStringLiteral("LLM failure class=timeout domain=NSURLErrorDomain code=-1001 elapsed_ms=5000")});
    ASSERT_TRUE(pumpUntil([&] { return provider.openRequests() == 0; })) << "the reply was aborted";
}

TEST_F(OpenAIChatClientTest, OneBudgetCoversEveryAttempt)
{
    auto scripted = std::make_shared<ScriptedTransport>(clock);
    const auto refused = ScriptedTransport::Step{1500ms, 400, temperatureRefusal};
    scripted->reply(refused);
    scripted->reply({100ms, 200, answer("\"ok\"")});
    const auto withScript
        = OpenAIChatClient(key, QStringLiteral("https://api.example.com"), model, false, scripted).withClock(clock);
    auto call = probe(withScript.completeDeterministic(request(2s)));
    clock.advance(1500ms);
    ASSERT_TRUE(pumpUntil([&] { return scripted->requests().size() == 2; }));
    clock.advance(100ms);
    ASSERT_TRUE(pumpUntil([&] { return call->done; }));
    ASSERT_TRUE(call->value);
    ASSERT_EQ(scripted->requests().size(), 2);
    EXPECT_DOUBLE_EQ(scripted->requests()[0].timeout.count(), 2.0);
    EXPECT_NEAR(scripted->requests()[1].timeout.count(), 0.5, 1e-9);

    // A refused attempt that used the whole budget leaves nothing for the retry.
    SamplingSupport::shared().reset();
    scripted->reply({2s, 400, temperatureRefusal});
    auto spent = probe(withScript.completeDeterministic(request(2s)));
    clock.advance(2s);
    ASSERT_TRUE(pumpUntil([&] { return spent->done; }));
    EXPECT_EQ(errorCode(spent), QStringLiteral("network/timedOut"));
    EXPECT_EQ(scripted->requests().size(), 3);
}

TEST_F(OpenAIChatClientTest, VerifierStreamsFromItsHostAndParsesTheEvents)
{
    const QByteArray events = streamChunk(R"({"role":"assistant","content":"Fine"})")
        + streamChunk(R"({"content":"."})") + streamChunk("{}", "\"stop\"")
        + "data: {\"choices\":[],\"usage\":{\"prompt_tokens\":5,\"completion_tokens\":2}}\n\n" + "data: [DONE]\n\n";
    provider.reply(FakeProvider::Response::eventStream({events.left(17), events.mid(17, 60), events.mid(77)}));
    LLMCallContext context;
    context.verifierStreamingOverride = true;
    QByteArray raw;
    QString streamedLine;
    context.streamCapture = [&](const QByteArray& bytes, const QString& text, qint64 count, const QString& line) {
        raw = bytes;
        streamedLine = line + QLatin1Char(' ') + text + QLatin1Char(' ') + QString::number(count);
    };
    const auto streaming = client().withStreamingHost(QStringLiteral("127.0.0.1"));
    auto call = run(streaming.completeVerifier(request(), true, context));
    ASSERT_TRUE(call->value) << errorCode(call).toStdString();
    EXPECT_EQ(*call->value, QStringLiteral("Fine."));
    const QJsonObject body = provider.requests().first().json();
    EXPECT_EQ(body.value(QLatin1String("stream")), QJsonValue(true));
    EXPECT_EQ(body.value(QLatin1String("stream_options")).toObject().value(QLatin1String("include_usage")),
              QJsonValue(true));
    EXPECT_EQ(body.value(QLatin1String("temperature")), QJsonValue(0));
    EXPECT_EQ(raw, events);
    EXPECT_EQ(streamedLine,
              QStringLiteral("LLM call request gpt-6-luna: HTTP 200 0 ms configured_tier=omitted "
                             "requested_tier=omitted returned_tier=missing tier_fallback=none "
                             "prompt_tokens=5 completion_tokens=2 Fine. 4"));

    // Another host (a proxy) gets the plain request.
    provider.reply(FakeProvider::Response::json(200, answer("\"plain\"")));
    auto proxied = run(client().completeVerifier(request(), true, context));
    ASSERT_TRUE(proxied->value);
    EXPECT_FALSE(provider.requests().last().json().contains(QLatin1String("stream")));
}

TEST_F(OpenAIChatClientTest, BrokenStreamsFailAndSwitchStreamingOff)
{
    LLMCallContext context;
    context.verifierStreamingOverride = true;
    const auto streaming = client().withStreamingHost(QStringLiteral("127.0.0.1"));
    auto cut = FakeProvider::Response::eventStream({streamChunk(R"({"content":"Fi"})")});
    cut.closeEarly = true;
    auto errorStatus = FakeProvider::Response::json(401, R"({"error":{"message":"bad key"}})");
    const struct {
        const char* name;
        FakeProvider::Response reply;
        QString code;
    } cases[] = {
        {"JSON instead of events", FakeProvider::Response::json(200, answer("\"x\"")),
         QStringLiteral("verifier-stream/malformed")},
        {"error status read whole", errorStatus, QStringLiteral("llm/http")},
        {"oversized error body", FakeProvider::Response::json(500, QByteArray(65537, 'e')),
         QStringLiteral("verifier-stream/oversized")},
        {"events cut off", cut, QStringLiteral("network/networkConnectionLost")},
    };
    for (const auto& c : cases) {
        VerifierStreamingSupport::resetForTests();
        provider.reply(c.reply);
        auto call = run(streaming.completeVerifier(request(), true, context));
        // A stream cut off mid-body ends as a lost connection or, when the
        // transport takes the close for the end of the body, as incomplete.
        if (c.code == QLatin1String("network/networkConnectionLost"))
            EXPECT_TRUE(errorCode(call) == c.code || errorCode(call) == QLatin1String("verifier-stream/incomplete"))
                << errorCode(call).toStdString();
        else
            EXPECT_EQ(errorCode(call), c.code) << c.name;
    }
    // An error body of exactly the cap is still read.
    VerifierStreamingSupport::resetForTests();
    provider.reply(FakeProvider::Response::json(500, QByteArray(65536, 'e')));
    EXPECT_EQ(errorCode(run(streaming.completeVerifier(request(), true, context))), QStringLiteral("llm/http"));

    // Two format errors switch streaming off for the process.
    VerifierStreamingSupport::resetForTests();
    provider.reply(FakeProvider::Response::json(200, answer("\"x\"")));
    provider.reply(FakeProvider::Response::json(200, answer("\"x\"")));
    run(streaming.completeVerifier(request(), true, context));
    run(streaming.completeVerifier(request(), true, context));
    EXPECT_FALSE(VerifierStreamingSupport::shared().enabled(true));

    // A refused stream parameter fails the call and switches streaming off at once.
    VerifierStreamingSupport::resetForTests();
    provider.reply(FakeProvider::Response::json(
        400,
        R"({"error":{"message":"stream_options is not supported","param":"stream_options","code":"unsupported_parameter"}})"));
    auto refused = run(streaming.completeVerifier(request(), true, context));
    ASSERT_TRUE(refused->failedWith<LLMError>());
    try {
        std::rethrow_exception(refused->error);
    } catch (const LLMError& e) {
        EXPECT_EQ(e.status(), 400);
        EXPECT_EQ(e.body(), QStringLiteral("The provider does not support streamed verification"));
    }
    EXPECT_FALSE(VerifierStreamingSupport::shared().enabled(true));
}

TEST_F(OpenAIChatClientTest, AStreamWhoseLastLineNeverEndsTimesOut)
{
    LLMCallContext context;
    context.verifierStreamingOverride = true;
    auto stalled = FakeProvider::Response::eventStream({streamChunk("{}", "\"stop\"") + "data: [DO"});
    stalled.stall = true;
    provider.reply(stalled);
    auto call
        = probe(client().withStreamingHost(QStringLiteral("127.0.0.1")).completeVerifier(request(3s), true, context));
    ASSERT_TRUE(pumpUntil([&] { return provider.requests().size() == 1; }));
    ASSERT_TRUE(drainMainQueue());
    clock.advance(3s);
    ASSERT_TRUE(pumpUntil([&] { return call->done; }));
    EXPECT_EQ(errorCode(call), QStringLiteral("network/timedOut"));
}

TEST_F(OpenAIChatClientTest, UnusableAddressFailsBeforeSending)
{
    const auto broken = OpenAIChatClient(key, QStringLiteral("ftp://example.com"), model).withClock(clock);
    auto call = run(broken.complete(request()));
    EXPECT_EQ(errorCode(call), QStringLiteral("llm/notConfigured"));
    EXPECT_EQ(log.starting(QStringLiteral("LLM failure")).size(), 1);
    EXPECT_TRUE(provider.requests().isEmpty());
}

TEST_F(OpenAIChatClientTest, AVerifierWithAnUnusableAddressFailsWithoutAFailureLine)
{
    const auto broken = OpenAIChatClient(key, QStringLiteral("https://exa mple.com"), model).withClock(clock);
    auto call = run(broken.completeVerifier(request(), true));
    EXPECT_EQ(errorCode(call), QStringLiteral("llm/notConfigured"));
    EXPECT_TRUE(log.starting(QStringLiteral("LLM failure")).isEmpty());
}

TEST_F(OpenAIChatClientTest, EndlessRepliesStopAtTheirCapAndDropTheConnection)
{
    LLMCallContext context;
    context.verifierStreamingOverride = true;
    const struct {
        const char* name;
        QByteArray contentType;
        QByteArray opening;
        bool streamed;
        QString code;
    } cases[] = {
        {"endless JSON body", "application/json", R"({"choices":[{"message":{"content":")", false,
         QStringLiteral("llm/badResponse")},
        {"endless event-stream line", "text/event-stream", R"(data: {"choices":[{"delta":{"content":")", true,
         QStringLiteral("verifier-stream/oversized")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VerifierStreamingSupport::resetForTests();
        EndlessHttpPeer peer(c.contentType, c.opening);
        const auto endless = OpenAIChatClient(key, peer.baseURL(), model)
                                 .withClock(clock)
                                 .withStreamingHost(QStringLiteral("127.0.0.1"));
        auto call = run(c.streamed ? endless.completeVerifier(request(), true, context) : endless.complete(request()));
        EXPECT_EQ(errorCode(call), c.code);
        EXPECT_TRUE(pumpUntil([&] { return peer.dropped() == 1; }, 10s));
        EXPECT_LT(peer.sent(), HttpExchange::maxPlainBodyBytes + EndlessHttpPeer::cutSlack);
    }
}
