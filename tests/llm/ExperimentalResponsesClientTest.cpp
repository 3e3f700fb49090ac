#include "llm/ExperimentalResponsesClient.h"
#include "core/time/VirtualClock.h"
#include "product/LLMError.h"

#include "FakeProvider.h"
#include "LLMTestSupport.h"
#include "support/EventLoopPump.h"
#include "support/TaskProbe.h"
#include "support/TextTestPrinters.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace std::chrono_literals;

namespace {

QJsonObject json(const QByteArray& text)
{
    return QJsonDocument::fromJson(text).object();
}

const QByteArray message
    = R"({"type":"message","role":"assistant","status":"completed","content":[{"type":"output_text","text":"Hi."}]})";

QByteArray replyWith(const QByteArray& model, const QByteArray& tier, const QByteArray& output,
                     const QByteArray& status = "\"completed\"")
{
    return R"({"model":)" + model + R"(,"service_tier":)" + tier + R"(,"status":)" + status
        + R"(,"error":null,"output":)" + output
        + R"(,"usage":{"input_tokens":9,"output_tokens":3,"input_tokens_details":{"cached_tokens":4}}})";
}

QString outcome(const QJsonObject& reply, const QString& tier = QStringLiteral("fast"))
{
    try {
        return QStringLiteral("text:") + ExperimentalResponsesClient::text(reply, tier, QStringLiteral("gpt-6-sol"));
    } catch (const LLMError& e) {
        return e.kind() == LLMError::Kind::refused ? QStringLiteral("refused") : e.detail();
    }
}

}

using ExperimentalResponsesClientTest = LLMTest;

TEST_F(ExperimentalResponsesClientTest, BodyAcceptsOnlyTheListedModelsTiersAndLimits)
{
    const auto body = ExperimentalResponsesClient::body(QStringLiteral("gpt-6-sol"), QStringLiteral("fast"),
                                                        QStringLiteral("sys"), QStringLiteral("usr"), 16384);
    EXPECT_EQ(body.size(), 6);
    EXPECT_EQ(body.value(QLatin1String("store")), QJsonValue(false));
    EXPECT_EQ(body.value(QLatin1String("input")).toArray().first().toObject().value(QLatin1String("role")).toString(),
              QStringLiteral("system"));
    const struct {
        const char* model;
        const char* tier;
        int limit;
    } refused[] = {{"gpt-6-luna", "fast", 10},
                   {"gpt-6-sol", "priority", 10},
                   {"gpt-6-sol", "fast", 0},
                   {"gpt-6-sol", "fast", 16385}};
    for (const auto& c : refused)
        EXPECT_THROW(ExperimentalResponsesClient::body(QString::fromLatin1(c.model), QString::fromLatin1(c.tier), {},
                                                       {}, c.limit),
                     LLMError);
}

TEST_F(ExperimentalResponsesClientTest, OnlyOneCompleteTextFromTheRequestedModelAndTierPasses)
{
    const QByteArray reasoning = R"({"type":"reasoning","summary":[]})";
    const struct {
        const char* name;
        QByteArray reply;
        QString tier;
        QString outcome;
    } cases[] = {
        {"dated snapshot", replyWith("\"gpt-6-sol-2026-01-01\"", "\"fast\"", "[" + reasoning + "," + message + "]"),
         QStringLiteral("fast"), QStringLiteral("text:Hi.")},
        {"priority serves fast", replyWith("\"gpt-6-sol\"", "\"priority\"", "[" + message + "]"),
         QStringLiteral("fast"), QStringLiteral("text:Hi.")},
        {"other model", replyWith("\"gpt-6-solar\"", "\"fast\"", "[" + message + "]"), QStringLiteral("fast"),
         QStringLiteral("Requested experimental model was not served")},
        {"priority is not ultrafast", replyWith("\"gpt-6-sol\"", "\"priority\"", "[" + message + "]"),
         QStringLiteral("ultrafast"), QStringLiteral("Requested experimental tier was not served")},
        {"ultrafast is not fast", replyWith("\"gpt-6-sol\"", "\"ultrafast\"", "[" + message + "]"),
         QStringLiteral("fast"), QStringLiteral("Requested experimental tier was not served")},
        {"incomplete", replyWith("\"gpt-6-sol\"", "\"fast\"", "[" + message + "]", "\"incomplete\""),
         QStringLiteral("fast"), QStringLiteral("Incomplete experimental response")},
        {"function call", replyWith("\"gpt-6-sol\"", "\"fast\"", R"([{"type":"function_call"}])"),
         QStringLiteral("fast"), QStringLiteral("Unexpected experimental output")},
        {"refusal after text",
         replyWith("\"gpt-6-sol\"", "\"fast\"",
                   "[" + QByteArray(message).replace("}]}", R"(},{"type":"refusal","refusal":"no"}]})") + "]"),
         QStringLiteral("fast"), QStringLiteral("refused")},
        {"two texts", replyWith("\"gpt-6-sol\"", "\"fast\"", "[" + message + "," + message + "]"),
         QStringLiteral("fast"), QStringLiteral("Expected one complete experimental text")},
        {"no output", replyWith("\"gpt-6-sol\"", "\"fast\"", "[]"), QStringLiteral("fast"),
         QStringLiteral("Expected one complete experimental text")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(outcome(json(c.reply), c.tier), c.outcome) << c.name;
}

TEST_F(ExperimentalResponsesClientTest, CallsTheLoopbackProviderAndReportsTheExperiment)
{
    FakeProvider provider;
    LoggedLines log;
    VirtualClock clock;
    const auto client
        = ExperimentalResponsesClient(QStringLiteral("sk-exp"), QStringLiteral("gpt-6-sol"), QStringLiteral("fast"))
              .withClock(clock)
              .withEndpoint(QUrl(provider.baseURL() + QStringLiteral("/v1/responses")));
    QStringList captured;
    LLMCallContext context;
    context.metadataCapture = [&](const QString& line) { captured.append(line); };
    provider.reply(
        FakeProvider::Response::json(200, replyWith("\"gpt-6-sol_internal build\"", "\"fast\"", "[" + message + "]")));
    auto call = probe(client.complete({QStringLiteral("s"), QStringLiteral("u"), 64, 10s}, context));
    ASSERT_TRUE(pumpUntil([&] { return call->done; }));
    EXPECT_TRUE(call->failedWith<LLMError>()) << "the model check still refuses it";
    EXPECT_EQ(captured,
              (QStringList{
                  QStringLiteral("LLM call request gpt-6-sol: HTTP 200 0 ms tier=fast prompt_tokens=9 cached_tokens=4 "
                                 "completion_tokens=3"),
                  QStringLiteral("Experiment requested_model=gpt-6-sol returned_model=unknown requested_tier=fast")}));

    provider.reply(FakeProvider::Response::json(429, R"({"error":{"message":"slow down"}})"));
    auto limited = probe(client.complete({QStringLiteral("s"), QStringLiteral("u"), 64, 10s}, context));
    ASSERT_TRUE(pumpUntil([&] { return limited->done; }));
    try {
        std::rethrow_exception(limited->error);
    } catch (const LLMError& e) {
        EXPECT_EQ(e.status(), 429);
        EXPECT_EQ(e.body(), QStringLiteral("Experimental request rejected"));
    }
    EXPECT_EQ(log.lines().mid(log.lines().size() - 2),
              (QStringList{QStringLiteral("LLM call request gpt-6-sol: HTTP 429 0 ms"),
                           QStringLiteral("LLM failure class=http domain=LLMError code=429 elapsed_ms=0")}));
    EXPECT_EQ(provider.violations(), QStringList());
}
