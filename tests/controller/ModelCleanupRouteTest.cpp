// The model cleanup route: the real cleanup pipeline and chat client against
// the loopback provider, and the route's own rules.
#include "controller/processing/ModelCleanupRoute.h"

#include "core/async/CancellationSource.h"
#include "core/store/InMemoryDefaults.h"
#include "llm/OpenAIChatClient.h"
#include "product/Settings.h"

#include "llm/FakeProvider.h"
#include "support/EventLoopPump.h"
#include "support/TaskProbe.h"
#include "support/TextTestPrinters.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
QByteArray chatAnswer(const QString& content)
{
    QJsonObject message{{QStringLiteral("role"), QStringLiteral("assistant")},
                        {QStringLiteral("content"), content},
                        {QStringLiteral("refusal"), QJsonValue::Null}};
    QJsonObject choice{{QStringLiteral("index"), 0},
                       {QStringLiteral("message"), message},
                       {QStringLiteral("finish_reason"), QStringLiteral("stop")}};
    return QJsonDocument(QJsonObject{{QStringLiteral("choices"), QJsonArray{choice}}}).toJson(QJsonDocument::Compact);
}

struct ModelCleanupRouteTest : ::testing::Test {
    FakeProvider provider;
    Settings settings{std::make_shared<InMemoryDefaults>()};
    CancellationSource cancel;
    bool owned = true;
    QList<CleanupPipeline::Outcome> observed;
    int overlapStarts = 0;
    QStringList overlapEnds;

    void SetUp() override
    {
        settings.setDictationLanguages({QStringLiteral("en")});
        settings.setSkipLLMWhenClean(false);
    }

    ModelCleanupRoute::Input input(const QString& raw, DictationMode mode)
    {
        ModelCleanupRoute::Input in;
        in.raw = raw;
        in.mode = mode;
        in.client = std::make_shared<OpenAIChatClient>(QStringLiteral("sk-test-0123456789abcdef"), provider.baseURL(),
                                                       QStringLiteral("gpt-test"));
        in.outcomeObserver = [this](const CleanupPipeline::Outcome& outcome) { observed.append(outcome); };
        in.overlapStarted = [this] { ++overlapStarts; };
        in.overlapEnded = [this](const PhaseOverlapDecision& decision) { overlapEnds.append(decision.token()); };
        return in;
    }

    std::optional<ModelCleanupRoute::Result> clean(ModelCleanupRoute::Input in)
    {
        auto run = probe(ModelCleanupRoute::run(
            std::move(in), settings, [this] { return owned; }, cancel.token()));
        EXPECT_TRUE(pumpUntil([&] { return run->done; }, 20s));
        EXPECT_FALSE(run->error);
        return run->value ? *run->value : std::nullopt;
    }
};
}

TEST_F(ModelCleanupRouteTest, ACleanDictationIsCleanedByTheModelWithoutEarlyCleanup)
{
    provider.setFallback([](const FakeProvider::Request&) {
        return FakeProvider::Response::json(200, chatAnswer(QStringLiteral("We meet at noon, then we eat lunch.")));
    });
    const auto result = clean(input(QStringLiteral("um we meet at noon then we uh eat lunch"), DictationMode::clean));
    ASSERT_TRUE(result);
    EXPECT_EQ(provider.violations(), QStringList());
    EXPECT_EQ(result->text.text, QStringLiteral("We meet at noon, then we eat lunch."));
    EXPECT_TRUE(result->text.usedModel);
    EXPECT_EQ(result->text.failure, std::nullopt);
    EXPECT_EQ(result->route, PhaseRoute::light);
    EXPECT_EQ(result->formerlyFast, std::nullopt);
    EXPECT_EQ(result->vynExcluded, std::nullopt);
    EXPECT_EQ(observed.size(), 1);
    EXPECT_EQ(overlapStarts, 1);
    EXPECT_EQ(overlapEnds, QStringList{QStringLiteral("none")});
}

TEST_F(ModelCleanupRouteTest, AModelFailureKeepsALocalTextAndReportsTheFailure)
{
    provider.setFallback([](const FakeProvider::Request&) {
        return FakeProvider::Response::json(500, QByteArrayLiteral("{\"error\":{\"message\":\"down\"}}"));
    });
    const auto result = clean(input(QStringLiteral("um we meet at noon then we uh eat lunch"), DictationMode::clean));
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->text.failure) << "the recording must be kept for a retry";
    EXPECT_TRUE(result->text.text.contains(QStringLiteral("noon")));
    EXPECT_FALSE(result->text.usedModel);
}

TEST_F(ModelCleanupRouteTest, ACancelledCleanupDeliversNothing)
{
    provider.setFallback([](const FakeProvider::Request&) {
        FakeProvider::Response stalled;
        stalled.stall = true;
        return stalled;
    });
    auto run = probe(ModelCleanupRoute::run(
        input(QStringLiteral("we meet at noon then we eat lunch"), DictationMode::clean), settings,
        [this] { return owned; }, cancel.token()));
    ASSERT_TRUE(pumpUntil([&] { return provider.openRequests() > 0; }, 10s));
    owned = false;
    cancel.cancel();
    ASSERT_TRUE(pumpUntil([&] { return run->done; }, 10s));
    ASSERT_TRUE(run->value);
    EXPECT_EQ(*run->value, std::nullopt);
    EXPECT_TRUE(observed.isEmpty());
}

TEST_F(ModelCleanupRouteTest, PrecedingTextIsLeftOutWhileAnEarlierDictationIntoTheSameAppFinishes)
{
    auto in = input(QStringLiteral("and then lunch"), DictationMode::rewrite);
    in.precedingText = QStringLiteral("We meet at noon.");
    in.processIdentifier = 42;
    EXPECT_EQ(ModelCleanupRoute::request(in, settings).precedingText, QStringLiteral("We meet at noon."));
    in.finishingAppsAtStart = {42};
    const auto request = ModelCleanupRoute::request(in, settings);
    EXPECT_EQ(request.precedingText, std::nullopt);
    EXPECT_TRUE(request.allowFastPath);
    EXPECT_FALSE(request.continuesSentence);
    EXPECT_TRUE(request.snapshotIdentity);
}

TEST(ModelCleanupTraceTest, TheTracedRouteFollowsTheOutcome)
{
    using R = PhaseRoute;
    struct Case {
        bool fastPath;
        QString note;
        std::optional<QString> route;
        std::optional<QString> layout;
        DictationMode mode;
        bool vyn;
        R expected;
        std::optional<bool> formerlyFast;
        std::optional<bool> vynExcluded;
    };
    const Case cases[] = {
        {true, {}, {}, {}, DictationMode::clean, false, R::fast, std::nullopt, std::nullopt},
        {false,
         QStringLiteral("early blocks=2"),
         {},
         {},
         DictationMode::rewrite,
         false,
         R::blocks,
         false,
         std::nullopt},
        {false,
         QStringLiteral("early blocks=2"),
         {},
         {},
         DictationMode::clean,
         false,
         R::blocks,
         std::nullopt,
         std::nullopt},
        {false, {}, {}, {}, DictationMode::clean, true, R::light, std::nullopt, false},
        {false,
         {},
         QStringLiteral("layout-intent"),
         {},
         DictationMode::rewrite,
         false,
         R::writerLayout,
         true,
         std::nullopt},
        {false,
         {},
         {},
         QStringLiteral("fixed:task vyn-excluded"),
         DictationMode::rewrite,
         true,
         R::writer,
         false,
         true},
    };
    for (const Case& c : cases) {
        CleanupPipeline::Outcome outcome;
        outcome.fastPath = c.fastPath;
        outcome.note = c.note;
        outcome.route = c.route;
        outcome.layout = c.layout;
        const auto result = ModelCleanupRoute::traced(outcome, c.mode, c.vyn);
        EXPECT_EQ(result.route, c.expected) << c.note.toStdString() << int(c.mode);
        EXPECT_EQ(result.formerlyFast, c.formerlyFast) << int(c.expected);
        EXPECT_EQ(result.vynExcluded, c.vynExcluded) << int(c.expected);
    }
}
