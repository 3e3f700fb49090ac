// `vorlentic --bench-cleanup` against a loopback provider that streams.
#include "CommandProcess.h"
#include "llm/FakeProvider.h"
#include "net/HttpExchange.h"
#include "support/EndlessHttpPeer.h"
#include "support/EventLoopPump.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace std::chrono_literals;

TEST(CleanupBenchCommandTest, TimesEveryStrategyTwicePerSampleAndKeepsGoingAfterAFailure)
{
    FakeProvider provider;
    // The benchmark sends members the product's clients never send.
    provider.setChecksRequests(false);
    provider.reply(FakeProvider::Response::json(500, R"({"error":{"message":")" + QByteArray(300, 'x') + "\"}}"));
    provider.setFallback([](const FakeProvider::Request&) {
        return FakeProvider::Response::eventStream({
            "data: {\"choices\":[{\"delta\":{\"role\":\"assistant\"}}]}\n\n",
            "data: {\"choices\":[{\"delta\":{\"content\":\"I think we should \"}}]}\n\n",
            "data: not json\n\n",
            "data: {\"choices\":[{\"delta\":{\"content\":\"ship it on Thursday.\"}}]}\n\n",
            "data: [DONE]\n\n",
        });
    });
    CommandProcess process;
    process.writeSettings("\"openAIBaseURL\":\"" + provider.baseURL().toUtf8() + "/\"");
    process.environment.insert(QStringLiteral("OPENAI_API_KEY"), QStringLiteral("sk-bench-0123456789abcdef"));
    const CommandRun run = process.run({QStringLiteral("--bench-cleanup")});
    EXPECT_EQ(run.status, 0);

    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2 + 2 * 5 * 2) << run.out.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("=== sample 1: 143 chars ==="));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("luna (current) run 1: ")));
    EXPECT_LE(lines[1].size(), QStringLiteral("luna (current) run 1: ").size() + 120);
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("luna (current)               run 2  first token ")));
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("→ I think we should ship it on Thursday.")))
        << lines[2].toStdString();
    EXPECT_EQ(lines[11], QStringLiteral("=== sample 2: 272 chars ==="));

    const auto& requests = provider.requests();
    ASSERT_EQ(requests.size(), 20);
    for (const auto& request : requests) {
        EXPECT_EQ(request.path, QByteArray("/v1/chat/completions")) << "one slash before v1";
        EXPECT_EQ(request.header("Authorization"), QByteArray("Bearer sk-bench-0123456789abcdef"));
    }
    const QJsonObject luna = requests[0].json();
    EXPECT_EQ(luna[QStringLiteral("reasoning_effort")].toString(), QStringLiteral("none"));
    EXPECT_EQ(luna[QStringLiteral("max_completion_tokens")].toInt(), 1200);
    EXPECT_TRUE(luna[QStringLiteral("stream")].toBool());
    EXPECT_FALSE(luna.contains(QStringLiteral("service_tier")));
    const QJsonObject compact = requests[2].json();
    EXPECT_EQ(compact[QStringLiteral("service_tier")].toString(), QStringLiteral("priority"));
    EXPECT_TRUE(
        compact[QStringLiteral("messages")].toArray()[0].toObject()[QStringLiteral("content")].toString().startsWith(
            QStringLiteral("You clean up a raw speech-to-text transcript")));
    const QJsonObject predicted = requests[4].json();
    EXPECT_FALSE(predicted.contains(QStringLiteral("max_completion_tokens")));
    EXPECT_FALSE(predicted.contains(QStringLiteral("reasoning_effort")));
    EXPECT_EQ(predicted[QStringLiteral("prediction")].toObject()[QStringLiteral("type")].toString(),
              QStringLiteral("content"));
}

TEST(CleanupBenchCommandTest, WithoutAKeyItSaysSoAndSendsNothing)
{
    CommandProcess process;
    const CommandRun run = process.run({QStringLiteral("--bench-cleanup")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, QString());
    EXPECT_EQ(run.err, QStringLiteral("no OpenAI key saved\n"));
}

// Every request would fail the same way, each after its own wait: the first
// ends the run, with status 1.
TEST(CleanupBenchCommandTest, AProviderThatCannotBeReachedEndsTheRunAtOnce)
{
    CommandProcess process;
    process.writeSettings("\"openAIBaseURL\":\"http://127.0.0.1:1\"");
    process.environment.insert(QStringLiteral("OPENAI_API_KEY"), QStringLiteral("sk-bench-0123456789abcdef"));
    const CommandRun run = process.run({QStringLiteral("--bench-cleanup")}, {}, std::chrono::seconds(30));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out.count(QStringLiteral(" run ")), 1) << run.out.toStdString();
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("bench-cleanup: the provider could not be reached: ")))
        << run.err.toStdString();
}

TEST(CleanupBenchCommandTest, AnEndlessStreamedLineIsCutAtTheReplyCap)
{
    // One event-stream line that never ends: every request stops at the cap
    // and drops its connection instead of buffering without bound.
    EndlessHttpPeer peer("text/event-stream", "data: {\"choices\":[{\"delta\":{\"content\":\"");
    CommandProcess process;
    process.writeSettings("\"openAIBaseURL\":\"" + peer.baseURL().toUtf8() + "/\"");
    process.environment.insert(QStringLiteral("OPENAI_API_KEY"), QStringLiteral("sk-bench-0123456789abcdef"));
    const CommandRun run = process.run({QStringLiteral("--bench-cleanup")});
    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2 + 2 * 5 * 2) << run.out.toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("luna (current) run 1: "))) << lines[1].toStdString();
    EXPECT_FALSE(lines[1].contains(QStringLiteral("first token")));
    EXPECT_EQ(peer.requests(), 20);
    EXPECT_TRUE(pumpUntil([&] { return peer.dropped() == 20; }, 10s));
    EXPECT_LT(peer.sent(), 20 * (HttpExchange::maxPlainBodyBytes + 16 * 1024 * 1024));
}
