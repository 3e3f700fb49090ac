// The race of a full-rewrite section: rewrite, delayed light attempt and
// edit router, on the virtual clock with scripted attempts.
#include "cleanup/pipeline/FullSection.h"
#include "core/async/CancellationSource.h"
#include "core/async/Sleep.h"
#include "core/error/CancellationError.h"
#include "core/time/VirtualClock.h"
#include "llm/VynDeciding.h"

#include "cleanup/ScriptedLLMClient.h"
#include "support/EventLoopPump.h"
#include "support/TaskProbe.h"
#include "support/TextTestPrinters.h"

#include <gtest/gtest.h>

using namespace LongTextProcessing;
using namespace std::chrono_literals;

namespace {

struct ScriptedAttempt {
    Attempt attempt;
    std::chrono::milliseconds after{0};
    bool never = false;
};

QCoro::Task<Attempt> deliver(Clock& clock, ScriptedAttempt scripted, CancellationToken token, int* running)
{
    ++*running;
    try {
        co_await Async::sleep(clock, scripted.never ? std::chrono::hours(1000) : scripted.after, token);
    } catch (const CancellationError&) {
        --*running;
        Attempt cancelled;
        cancelled.status = Status::cancelled;
        co_return cancelled;
    }
    --*running;
    co_return scripted.attempt;
}

Attempt attempt(Status status, QString text, QString reason)
{
    Attempt a;
    a.status = status;
    a.text = std::move(text);
    a.reason = std::move(reason);
    a.callMs = 10;
    return a;
}

class ScriptedRouter : public VynDeciding {
public:
    ScriptedRouter(Clock& clock, std::optional<double> probability, std::chrono::milliseconds after)
        : m_clock(clock)
        , m_probability(probability)
        , m_after(after)
    {
    }
    QCoro::Task<std::optional<VynRewriteCheck::Verdict>> rewriteVerdict(QString, QString, QStringList,
                                                                        CancellationToken) override
    {
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<double>> needsEditProbability(QString, CancellationToken token) override
    {
        ++asked;
        try {
            co_await Async::sleep(m_clock, m_after, token);
        } catch (const CancellationError&) {
            co_return std::nullopt;
        }
        co_return m_probability;
    }
    void prewarm() override { }
    int asked = 0;

private:
    Clock& m_clock;
    std::optional<double> m_probability;
    std::chrono::milliseconds m_after;
};

struct Race {
    VirtualClock clock;
    int running = 0;
    ScriptedAttempt rewrite;
    ScriptedAttempt light;
    std::optional<Clock::Duration> lightStartedAt;
    std::optional<std::optional<Clock::Duration>> lightBudget;
    CancellationSource section;
    std::shared_ptr<ScriptedLLMClient> client = std::make_shared<ScriptedLLMClient>(
        clock, [](const ScriptedCall&) { return ScriptedReply::answer(QString()); });
    FullSectionOperations operations;
    CleanupOptions options;
    CleanupContext ctx;

    Race()
    {
        options.clock = &clock;
        options.call.cancellation = section.token();
        options.sectionCount = 1;
        ctx.rewriteStyle = RewriteStyle::full;
        operations.rewrite = [this](int, QString, CleanupContext, std::optional<QString>, CleanupOptions o,
                                    std::shared_ptr<const LLMClient>,
                                    QString) { return deliver(clock, rewrite, o.cancellation(), &running); };
        operations.light = [this](int, QString, CleanupContext, std::optional<QString>, CleanupOptions o,
                                  std::shared_ptr<const LLMClient>, std::optional<Clock::Duration> budget) {
            lightStartedAt = clock.uptime();
            lightBudget = budget;
            return deliver(clock, light, o.cancellation(), &running);
        };
        operations.routable = [](const QString&, const CleanupContext&) { return true; };
    }
    auto start()
    {
        return probe(cleanFullSection(0, QStringLiteral("so um the build passed"), ctx, std::nullopt, options, client,
                                      operations));
    }
};

}

TEST(FullSectionTest, AcceptedRewriteEndsTheRaceAndCancelsTheLightAttempt)
{
    Race race;
    race.rewrite
        = {attempt(Status::accepted, QStringLiteral("The build passed."), QStringLiteral("verifier:pass")), 800ms};
    race.light = {attempt(Status::accepted, QStringLiteral("So the build passed."), QStringLiteral("ok")), 2000ms};
    auto run = race.start();
    EXPECT_EQ(race.lightStartedAt, Clock::Duration(0)); // delay 0: at once
    settle(race.clock, 800ms);
    ASSERT_TRUE(pumpUntil([&] { return run->done; }));
    const auto& result = *run->value;
    EXPECT_EQ(result.report.tier, QStringLiteral("rewrite"));
    EXPECT_EQ(result.output, QStringLiteral("The build passed."));
    EXPECT_TRUE(result.accepted && result.usedModel);
    EXPECT_EQ(result.report.lightStatus, QStringLiteral("notRun"));
    EXPECT_EQ(race.running, 0);
    EXPECT_EQ(race.clock.pendingTimers(), 0);
}

TEST(FullSectionTest, LightThatFinishesFirstWaitsForTheRewrite)
{
    Race race;
    race.rewrite = {attempt(Status::accepted, QStringLiteral("The build passed."), QStringLiteral("vyn:accept")), 3s};
    race.light = {attempt(Status::accepted, QStringLiteral("So the build passed."), QStringLiteral("ok")), 1s};
    auto run = race.start();
    settle(race.clock, 1s);
    EXPECT_FALSE(run->done);
    settle(race.clock, 2s);
    ASSERT_TRUE(pumpUntil([&] { return run->done; }));
    EXPECT_EQ(run->value->report.tier, QStringLiteral("rewrite"));
    EXPECT_EQ(run->value->report.lightStatus, QStringLiteral("accepted"));
    EXPECT_EQ(run->value->report.lightText, QStringLiteral("So the build passed."));
}

TEST(FullSectionTest, RejectedRewriteStartsTheDelayedLightAttemptAtOnce)
{
    Race race;
    race.options.tuning.lightFallbackDelay = 2s;
    race.rewrite
        = {attempt(Status::rejected, QStringLiteral("Build passed!"), QStringLiteral("verifier:meaning")), 500ms};
    race.light = {attempt(Status::accepted, QStringLiteral("So the build passed."), QStringLiteral("ok")), 300ms};
    auto run = race.start();
    settle(race.clock, 500ms);
    EXPECT_EQ(race.lightStartedAt, Clock::Duration(500ms));
    EXPECT_EQ(race.lightBudget, std::optional<Clock::Duration>(Clock::Duration(0))); // counted from the race start
    settle(race.clock, 300ms);
    ASSERT_TRUE(pumpUntil([&] { return run->done; }));
    const auto& result = *run->value;
    EXPECT_EQ(result.report.tier, QStringLiteral("light"));
    EXPECT_EQ(result.report.reason, QStringLiteral("verifier:meaning"));
    EXPECT_FALSE(result.accepted);
    EXPECT_TRUE(result.usedModel && result.guardFallback);
    EXPECT_EQ(result.proposed, QStringLiteral("Build passed!"));
    EXPECT_EQ(race.clock.pendingTimers(), 0);
}

TEST(FullSectionTest, LightDelayIsCappedByTheLightDeadline)
{
    Race race;
    race.options.tuning.lightFallbackDelay = 10s;
    race.options.tuning.lightDeadline = 4s;
    race.rewrite = {attempt(Status::accepted, QStringLiteral("Done."), QStringLiteral("verifier:pass")), 6s};
    race.light = {attempt(Status::failed, QString(), QStringLiteral("timeout")), 0ms};
    auto run = race.start();
    settle(race.clock, 4s);
    EXPECT_EQ(race.lightStartedAt, Clock::Duration(4s));
    EXPECT_FALSE(run->done); // still waiting for the rewrite
    settle(race.clock, 2s);
    ASSERT_TRUE(pumpUntil([&] { return run->done; }));
    EXPECT_EQ(run->value->report.tier, QStringLiteral("rewrite"));
    EXPECT_EQ(run->value->report.lightStatus, QStringLiteral("failed"));
}

TEST(FullSectionTest, FailuresWithoutALightRaceFallBackLocally)
{
    struct Case {
        Status rewrite;
        bool concurrent;
        Status light;
        bool error;
        bool guardFallback;
    };
    // Light race off (client without concurrent requests): rejected → guard
    // fallback; failed → provider error. With a race: failed rewrite and
    // rejected light → local, no error, no guard fallback.
    const QList<Case> cases{{Status::rejected, false, Status::notRun, false, true},
                            {Status::failed, false, Status::notRun, true, false},
                            {Status::failed, true, Status::rejected, false, false},
                            {Status::failed, true, Status::failed, true, false}};
    for (const auto& c : cases) {
        Race race;
        race.client = std::make_shared<ScriptedLLMClient>(
            race.clock, [](const ScriptedCall&) { return ScriptedReply::answer(QString()); }, c.concurrent);
        race.rewrite = {attempt(c.rewrite, QStringLiteral("x"), QStringLiteral("r")), 100ms};
        race.rewrite.attempt.error = QStringLiteral("HTTP 500");
        race.light = {attempt(c.light, QStringLiteral("y"), QStringLiteral("guard:meaning")), 100ms};
        auto run = race.start();
        settle(race.clock, 1s);
        ASSERT_TRUE(pumpUntil([&] { return run->done; }));
        const auto& result = *run->value;
        EXPECT_EQ(result.report.tier, QStringLiteral("local"));
        EXPECT_EQ(result.error.has_value(), c.error);
        if (c.error) {
            EXPECT_EQ(result.error, QStringLiteral("HTTP 500"));
        }
        EXPECT_EQ(result.guardFallback, c.guardFallback);
        EXPECT_EQ(result.report.lightStatus.has_value(), c.concurrent);
        EXPECT_FALSE(result.usedModel);
    }
}

TEST(FullSectionTest, RouterKeepsTheSectionLocalAtTheThreshold)
{
    for (double probability : {0.12, 0.1201}) {
        Race race;
        race.options.tuning.vyn = std::make_shared<ScriptedRouter>(race.clock, probability, 150ms);
        race.rewrite
            = {attempt(Status::accepted, QStringLiteral("The build passed."), QStringLiteral("verifier:pass")), 2s};
        race.light = {attempt(Status::accepted, QStringLiteral("So the build passed."), QStringLiteral("ok")), 3s};
        auto run = race.start();
        settle(race.clock, 150ms);
        if (probability <= 0.12) {
            ASSERT_TRUE(pumpUntil([&] { return run->done; }));
            const auto& result = *run->value;
            EXPECT_EQ(result.report.tier, QStringLiteral("local-clean(vyn)"));
            EXPECT_EQ(result.report.reason, QStringLiteral("vyn-route"));
            EXPECT_TRUE(result.accepted);
            EXPECT_FALSE(result.usedModel || result.guardFallback || result.proposed);
            EXPECT_EQ(result.report.routerMs, 150);
            EXPECT_EQ(race.running, 0); // the model calls were cancelled
        } else {
            EXPECT_FALSE(run->done);
            settle(race.clock, 2s);
            ASSERT_TRUE(pumpUntil([&] { return run->done; }));
            EXPECT_EQ(run->value->report.tier, QStringLiteral("rewrite"));
            EXPECT_EQ(run->value->report.routerProbability, 0.1201);
        }
        EXPECT_EQ(race.clock.pendingTimers(), 0);
    }
}

TEST(FullSectionTest, LayoutIntentExcludesTheRouter)
{
    Race race;
    auto router = std::make_shared<ScriptedRouter>(race.clock, 0.01, 10ms);
    race.options.tuning.vyn = router;
    LayoutIntent::Result intent;
    intent.kind = LayoutIntent::Kind::ordinalList;
    intent.itemCount = 3;
    race.options.tuning.layoutIntent = intent;
    race.rewrite = {attempt(Status::accepted, QStringLiteral("1. a"), QStringLiteral("verifier:pass")), 100ms};
    auto run = race.start();
    settle(race.clock, 1s);
    ASSERT_TRUE(pumpUntil([&] { return run->done; }));
    EXPECT_EQ(router->asked, 0);
    EXPECT_EQ(run->value->report.layoutRoute, QStringLiteral("vyn-excluded"));
}

TEST(FullSectionTest, CancellingTheSectionLeavesNothingRunning)
{
    // Cancel at each point the section can be waiting: before the race,
    // with rewrite and light in flight, with only the rewrite left, and
    // while the delayed light attempt runs.
    for (auto cancelAt : {0ms, 100ms, 1200ms, 2500ms}) {
        Race race;
        race.options.tuning.lightFallbackDelay = 2s;
        race.options.tuning.vyn = std::make_shared<ScriptedRouter>(race.clock, 0.5, 1s);
        race.rewrite = {attempt(Status::accepted, QStringLiteral("x"), QStringLiteral("verifier:pass")), 0ms, true};
        race.light = {attempt(Status::accepted, QStringLiteral("y"), QStringLiteral("ok")), 0ms, true};
        if (cancelAt == 0ms)
            race.section.cancel();
        auto run = race.start();
        settle(race.clock, cancelAt);
        race.section.cancel();
        ASSERT_TRUE(pumpUntil([&] { return run->done; })) << cancelAt.count();
        EXPECT_TRUE(run->failedWith<CancellationError>());
        EXPECT_EQ(race.running, 0);
        EXPECT_EQ(race.clock.pendingTimers(), 0);
    }
}
