#include "llm/AnthropicClient.h"
#include "core/time/VirtualClock.h"
#include "llm/SamplingSupport.h"
#include "product/LLMError.h"

#include "FakeProvider.h"
#include "LLMTestSupport.h"
#include "ScriptedTransport.h"
#include "net/LLMConnectionPool.h"
#include "support/EventLoopPump.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/TaskProbe.h"
#include "support/TextTestPrinters.h"

#include <QJsonArray>

using namespace std::chrono_literals;

namespace {

const QString key = QStringLiteral("sk-ant-test-0123456789");

QByteArray message(const QByteArray& stopReason, const QByteArray& content)
{
    return R"({"type":"message","stop_reason":)" + stopReason + R"(,"content":)" + content
        + R"(,"usage":{"input_tokens":10,"cache_read_input_tokens":8,"output_tokens":2}})";
}

LLMRequest request(std::chrono::duration<double> timeout = 30s)
{
    return {QStringLiteral("Clean the text."), QStringLiteral("hello there"), 512, timeout};
}

class AnthropicClientTest : public LLMTest {
protected:
    VirtualClock clock;
    FakeProvider provider;
    LoggedLines log;

    AnthropicClient client(const QString& model)
    {
        return AnthropicClient(key, provider.baseURL(), model).withClock(clock);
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

TEST_F(AnthropicClientTest, SendsTheMessagesRequestWithCachingAndTheRightCredential)
{
    provider.setFallback([](const FakeProvider::Request&) {
        return FakeProvider::Response::json(200, message("\"end_turn\"", R"([{"type":"text","text":"ok"}])"));
    });
    ASSERT_TRUE(run(client(QStringLiteral("claude-haiku-4-5")).completeDeterministic(request()))->value);
    auto sent = provider.requests().last();
    EXPECT_EQ(sent.header("x-api-key"), key.toUtf8());
    EXPECT_EQ(sent.header("anthropic-version"), "2023-06-01");
    EXPECT_EQ(sent.json().value(QLatin1String("temperature")), QJsonValue(0));
    EXPECT_FALSE(sent.json().contains(QLatin1String("thinking")));
    EXPECT_EQ(
        sent.json().value(QLatin1String("system")).toArray().first().toObject().value(QLatin1String("text")).toString(),
        QStringLiteral("Clean the text."));

    for (const char* other : {"", "another-token"}) {
        ScopedEnvironmentVariable token("ANTHROPIC_AUTH_TOKEN", other);
        ASSERT_TRUE(run(client(QStringLiteral("claude-haiku-4-5")).complete(request()))->value);
        EXPECT_EQ(provider.requests().last().header("x-api-key"), key.toUtf8()) << other;
    }
    ScopedEnvironmentVariable token("ANTHROPIC_AUTH_TOKEN", key.toUtf8());
    ASSERT_TRUE(run(client(QStringLiteral("claude-fable-2")).completeVerifier(request(), true))->value);
    sent = provider.requests().last();
    EXPECT_EQ(sent.header("Authorization"), "Bearer " + key.toUtf8());
    EXPECT_EQ(sent.header("anthropic-beta"), "oauth-2025-04-20");
    EXPECT_TRUE(sent.header("x-api-key").isEmpty());
    EXPECT_EQ(sent.json().value(QLatin1String("thinking")).toObject().value(QLatin1String("type")).toString(),
              QStringLiteral("disabled"));
    EXPECT_FALSE(sent.json().contains(QLatin1String("temperature"))) << "this family refuses a temperature";
    EXPECT_EQ(
        log.starting(QStringLiteral("LLM call")).last(),
        QStringLiteral(
            "LLM call request claude-fable-2: HTTP 200 0 ms prompt_tokens=10 cached_tokens=8 completion_tokens=2"));
}

TEST_F(AnthropicClientTest, RepliesAreJudgedByTheirStopReasonAndBlocks)
{
    const struct {
        const char* name;
        FakeProvider::Response reply;
        QString outcome;
    } cases[] = {
        {"text blocks joined",
         FakeProvider::Response::json(
             200,
             message(
                 "\"end_turn\"",
                 R"([{"type":"text","text":"Hel"},{"type":"tool_use","id":"x"},{"type":"text","text":"lo"},{"type":"text"}])")),
         QStringLiteral("text:Hello")},
        {"empty content", FakeProvider::Response::json(200, message("\"stop_sequence\"", "[]")),
         QStringLiteral("text:")},
        {"max tokens",
         FakeProvider::Response::json(200, message("\"max_tokens\"", R"([{"type":"text","text":"cut"}])")),
         QStringLiteral("outputLimit")},
        {"context window", FakeProvider::Response::json(200, message("\"model_context_window_exceeded\"", "[]")),
         QStringLiteral("outputLimit")},
        {"refusal", FakeProvider::Response::json(200, message("\"refusal\"", "[]")), QStringLiteral("refused")},
        {"no stop reason", FakeProvider::Response::json(200, R"({"content":[]})"),
         QStringLiteral("badResponse:The provider did not return a completed text response")},
        {"content not a list", FakeProvider::Response::json(200, message("\"end_turn\"", "\"text\"")),
         QStringLiteral("badResponse")},
        {"not JSON", FakeProvider::Response::json(200, "<html>"), QStringLiteral("badResponse:not JSON")},
        {"overloaded",
         FakeProvider::Response::json(529,
                                      R"({"type":"error","error":{"type":"overloaded_error","message":"Overloaded"}})"),
         QStringLiteral("http")},
    };
    for (const auto& c : cases) {
        provider.reply(c.reply);
        auto call = run(client(QStringLiteral("claude-haiku-4-5")).complete(request()));
        QString outcome;
        if (call->value) {
            outcome = QStringLiteral("text:") + *call->value;
        } else {
            try {
                std::rethrow_exception(call->error);
            } catch (const LLMError& e) {
                outcome = e.code();
                if (e.kind() == LLMError::Kind::badResponse
                    && QString::fromLatin1(c.outcome.toLatin1()).contains(QLatin1Char(':')))
                    outcome += QLatin1Char(':') + e.detail();
            }
        }
        EXPECT_EQ(outcome, c.outcome) << c.name;
    }
    // The 529 left its call line before the failure line.
    const auto lines = log.lines();
    EXPECT_EQ(lines.at(lines.size() - 2), QStringLiteral("LLM call request claude-haiku-4-5: HTTP 529 0 ms"));
    EXPECT_EQ(lines.last(), QStringLiteral("LLM failure class=http domain=LLMError code=529 elapsed_ms=0"));
}

TEST_F(AnthropicClientTest, ARefusedTemperatureIsRetriedOnceWithinTheSameBudget)
{
    auto scripted = std::make_shared<ScriptedTransport>(clock);
    auto previous = LLMConnectionPool::shared().installFixture(scripted);
    const QByteArray refusal
        = R"({"type":"error","error":{"type":"invalid_request_error","message":"temperature: not supported"}})";
    scripted->reply({3s, 400, refusal});
    scripted->reply({1s, 200, message("\"end_turn\"", R"([{"type":"text","text":"ok"}])")});
    scripted->reply({1s, 200, message("\"end_turn\"", R"([{"type":"text","text":"again"}])")});
    const auto anthropic
        = AnthropicClient(key, QStringLiteral("https://api.example.com"), QStringLiteral("claude-haiku-4-5"))
              .withClock(clock);
    auto call = probe(anthropic.completeDeterministic(request(10s)));
    clock.advance(3s);
    ASSERT_TRUE(pumpUntil([&] { return scripted->requests().size() == 2; }));
    clock.advance(1s);
    ASSERT_TRUE(pumpUntil([&] { return call->done; }));
    EXPECT_EQ(*call->value, QStringLiteral("ok"));
    ASSERT_EQ(scripted->requests().size(), 2);
    EXPECT_FALSE(scripted->body(1).contains(QLatin1String("temperature")));
    EXPECT_NEAR(scripted->requests()[1].timeout.count(), 7.0, 1e-9) << "the retry gets what is left";
    EXPECT_EQ(log.starting(QStringLiteral("LLM call")).size(), 1);

    auto next = probe(anthropic.completeDeterministic(request(10s)));
    clock.advance(1s);
    ASSERT_TRUE(pumpUntil([&] { return next->done; }));
    EXPECT_FALSE(scripted->body(2).contains(QLatin1String("temperature")));
    LLMConnectionPool::shared().installFixture(previous);
}
