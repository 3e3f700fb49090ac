// The cleanup entry: fast path or sectioned path, post-passes and the
// replacements last; and a model that misbehaves in every way the light
// tier must survive.
#include "cleanup/pipeline/CleanupPipeline.h"
#include "cleanup/pipeline/CleanupSnapshotIdentity.h"
#include "core/async/CancellationSource.h"
#include "core/error/CancellationError.h"
#include "core/store/InMemoryDefaults.h"
#include "core/time/VirtualClock.h"
#include "layout/LayoutIntent.h"
#include "net/NetworkError.h"
#include "product/Settings.h"

#include "cleanup/ScriptedLLMClient.h"
#include "support/EventLoopPump.h"
#include "support/TaskProbe.h"
#include "support/TextTestPrinters.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using CleanupPipeline::Request;

namespace {

struct PipelineFixture {
    VirtualClock clock;
    Settings settings{std::make_shared<InMemoryDefaults>()};
    CancellationSource cancel;

    PipelineFixture()
    {
        settings.setDictationLanguages({QStringLiteral("en")});
        settings.setSkipLLMForShort(false);
        settings.setSkipLLMWhenClean(false);
    }
    auto run(Request request, std::shared_ptr<const LLMClient> client)
    {
        LongTextProcessing::RunEnvironment environment{&clock, {}, nullptr};
        environment.call.cancellation = cancel.token();
        return probe(
            CleanupPipeline::run(std::move(request), settings, std::move(client), {}, {}, {}, {}, environment));
    }
};

Request clean(QString raw)
{
    Request request;
    request.raw = std::move(raw);
    request.mode = DictationMode::clean;
    return request;
}

}

TEST(CleanupPipelineTest, FastPathDecisions)
{
    PipelineFixture f;
    f.settings.setSkipLLMForShort(true);
    EXPECT_EQ(CleanupPipeline::fastPath(clean(QStringLiteral("thanks")), f.settings), QStringLiteral("short, no LLM"));
    auto forced = clean(QStringLiteral("thanks"));
    forced.allowFastPath = false;
    EXPECT_EQ(CleanupPipeline::fastPath(forced, f.settings), std::nullopt);
    EXPECT_EQ(CleanupPipeline::fastPath(clean(QStringLiteral("first milk second eggs")), f.settings), std::nullopt);
    f.settings.setDictationLanguages({QStringLiteral("fr")});
    EXPECT_EQ(CleanupPipeline::fastPath(clean(QStringLiteral("merci")), f.settings), std::nullopt);
    f.settings.setDictationLanguages({QStringLiteral("en")});
    for (auto mode : {DictationMode::light, DictationMode::verbatim}) {
        auto request = clean(QStringLiteral("thanks"));
        request.mode = mode;
        EXPECT_EQ(CleanupPipeline::fastPath(request, f.settings), std::nullopt);
    }
}

TEST(CleanupPipelineTest, ShortRewriteFastPathAndLayoutRoute)
{
    const QString clean = u"Thanks, that works."_s;
    const QString tasks = u"Check the logs. Update the docs. Restart the worker."_s;
    const QString longText
        = u"Thanks, that works for me and I will send the notes to everyone on the team later today."_s;
    struct Case {
        QString name;
        QString raw;
        QString style;
        QString instructions;
        bool skipWhenClean;
        std::optional<QString> fastPath;
        std::optional<QString> route;
    };
    const Case cases[] = {
        {u"clean and short"_s, clean, {}, {}, true, u"already clean, no LLM"_s, std::nullopt},
        {u"only its layout needs the model"_s, tasks, {}, {}, true, std::nullopt, u"layout-intent"_s},
        {u"a saved style"_s, clean, u"Be formal."_s, {}, true, std::nullopt, std::nullopt},
        {u"custom instructions"_s, tasks, {}, u"Use bullets."_s, true, std::nullopt, std::nullopt},
        {u"over the token limit"_s, longText, {}, {}, true, std::nullopt, std::nullopt},
        {u"setting off"_s, clean, {}, {}, false, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        PipelineFixture f;
        f.settings.setSkipLLMWhenClean(c.skipWhenClean);
        f.settings.setCustomInstructions(c.instructions);
        Request request;
        request.raw = c.raw;
        request.mode = DictationMode::rewrite;
        request.rewritePromptOverride = c.style;
        EXPECT_EQ(CleanupPipeline::fastPath(request, f.settings), c.fastPath);
        EXPECT_EQ(CleanupPipeline::layoutRoute(request, f.settings), c.route);
    }
}

TEST(CleanupPipelineTest, FastPathAppliesReplacementsLastAndUsesNoModel)
{
    PipelineFixture f;
    f.settings.setSkipLLMForShort(true);
    f.settings.setReplacementsText(QStringLiteral("cee eye => CI"));
    auto client = std::make_shared<ScriptedLLMClient>(
        f.clock, [](const ScriptedCall&) { return ScriptedReply::answer(QStringLiteral("never used")); });
    auto outcome = f.run(clean(QStringLiteral("cee eye ok")), client);
    ASSERT_TRUE(pumpUntil([&] { return outcome->done; }));
    EXPECT_TRUE(outcome->value->fastPath);
    EXPECT_FALSE(outcome->value->usedLLM);
    EXPECT_EQ(outcome->value->note, QStringLiteral("short, no LLM"));
    EXPECT_TRUE(outcome->value->text.contains(QStringLiteral("CI")));
    EXPECT_FALSE(outcome->value->result || outcome->value->lastError || outcome->value->route);
    EXPECT_TRUE(client->calls.isEmpty());
}

TEST(CleanupPipelineTest, SectionedPathReportsTiersAndRecovery)
{
    PipelineFixture f;
    auto client = std::make_shared<ScriptedLLMClient>(
        f.clock,
        [](const ScriptedCall& call) {
            if (call.label.startsWith(QStringLiteral("clean s2")))
                return ScriptedReply::failure(
                    std::make_exception_ptr(NetworkError(NetworkError::Kind::cannotConnectToHost)), 100ms);
            return ScriptedReply::answer(QStringLiteral("The report is ready."), 100ms);
        },
        false);
    auto outcome = f.run(clean(QStringLiteral("the report is ready")), client);
    settle(f.clock, 1s);
    ASSERT_TRUE(pumpUntil([&] { return outcome->done; }));
    const auto& o = *outcome->value;
    EXPECT_FALSE(o.fastPath);
    EXPECT_EQ(o.text, QStringLiteral("The report is ready."));
    EXPECT_TRUE(o.usedLLM);
    EXPECT_EQ(o.note, QStringLiteral("cleanup tiers clean=1 raw=0 original sections=0 provider fallback sections=0"));
    EXPECT_FALSE(o.requiresRecovery());
    EXPECT_EQ(client->labels(), QList<QString>{QStringLiteral("clean s1")});
}

TEST(CleanupPipelineTest, ARunKeepsTheSettingsItStartedWith)
{
    PipelineFixture f;
    f.settings.setReplacementsText(QStringLiteral("cee eye => CI"));
    auto client = std::make_shared<ScriptedLLMClient>(
        f.clock, [](const ScriptedCall&) { return ScriptedReply::answer(QStringLiteral("The cee eye is green."), 1s); },
        false);
    auto outcome = f.run(clean(QStringLiteral("the cee eye is green")), client);
    ASSERT_TRUE(pumpUntil([&] { return client->calls.size() == 1; }));
    // Changed while the model answers: this run keeps what it started with.
    f.settings.setReplacementsText(QStringLiteral("cee eye => SEE"));
    settle(f.clock, 2s);
    ASSERT_TRUE(pumpUntil([&] { return outcome->done; }));
    EXPECT_TRUE(outcome->value->text.contains(QStringLiteral("CI"))) << outcome->value->text.toStdString();
    EXPECT_FALSE(outcome->value->text.contains(QStringLiteral("SEE"))) << outcome->value->text.toStdString();
}

TEST(CleanupPipelineTest, MisbehavingModelNeverCostsTheUsersWords)
{
    struct Case {
        const char* name;
        QString raw;
        ScriptedReply reply;
        QString mustContain;
    };
    const auto provider = std::make_exception_ptr(NetworkError(NetworkError::Kind::cannotConnectToHost));
    const QList<Case> cases{
        {"empty answer", QStringLiteral("send the invoice to maria today"), ScriptedReply::answer(QString()),
         QStringLiteral("invoice to maria")},
        {"echoed prompt", QStringLiteral("send the invoice to maria today"),
         ScriptedReply::answer(QStringLiteral("Clean up this transcript: <transcript>send the invoice</transcript>")),
         QStringLiteral("maria")},
        {"other language", QStringLiteral("send the invoice to maria today"),
         ScriptedReply::answer(QStringLiteral("Envoyez la facture \u00e0 Maria aujourd'hui.")),
         QStringLiteral("invoice")},
        {"dropped number", QStringLiteral("we need 42 chairs by friday"),
         ScriptedReply::answer(QStringLiteral("We need chairs by Friday.")), QStringLiteral("42")},
        {"provider failure", QStringLiteral("send the invoice to maria today"), ScriptedReply::failure(provider),
         QStringLiteral("invoice to maria")},
    };
    for (const auto& c : cases) {
        PipelineFixture f;
        auto client = std::make_shared<ScriptedLLMClient>(f.clock, [&c](const ScriptedCall&) { return c.reply; });
        auto outcome = f.run(clean(c.raw), client);
        settle(f.clock, 1s);
        ASSERT_TRUE(pumpUntil([&] { return outcome->done; })) << c.name;
        ASSERT_TRUE(outcome->value) << c.name;
        EXPECT_TRUE(outcome->value->text.contains(c.mustContain, Qt::CaseInsensitive))
            << c.name << ": " << outcome->value->text.toStdString();
        EXPECT_FALSE(outcome->value->text.contains(QStringLiteral("<transcript>"))) << c.name;
    }
}

TEST(CleanupPipelineTest, BackticksNobodyAskedForComeOff)
{
    PipelineFixture f;
    auto client = std::make_shared<ScriptedLLMClient>(
        f.clock, [](const ScriptedCall&) { return ScriptedReply::answer(QStringLiteral("Run `git status` now.")); });
    auto outcome = f.run(clean(QStringLiteral("run git status now")), client);
    settle(f.clock, 1s);
    ASSERT_TRUE(pumpUntil([&] { return outcome->done; }));
    EXPECT_EQ(outcome->value->text, QStringLiteral("Run git status now."));
}

TEST(CleanupPipelineTest, AnswerAfterCancellationIsDropped)
{
    PipelineFixture f;
    auto client = std::make_shared<ScriptedLLMClient>(
        f.clock, [](const ScriptedCall&) { return ScriptedReply::answer(QStringLiteral("Late."), 2s); });
    auto outcome = f.run(clean(QStringLiteral("late answer please")), client);
    settle(f.clock, 1s);
    f.cancel.cancel();
    settle(f.clock, 2s);
    ASSERT_TRUE(pumpUntil([&] { return outcome->done; }));
    EXPECT_TRUE(outcome->failedWith<CancellationError>());
    EXPECT_EQ(client->running, 0);
    EXPECT_EQ(f.clock.pendingTimers(), 0);
}

TEST(CleanupPipelineTest, SnapshotIdentityFollowsTheFingerprintedSettings)
{
    PipelineFixture f;
    const auto base = CleanupPipeline::snapshotIdentity(f.settings, {QStringLiteral("Vorlentic")});
    EXPECT_EQ(base.values.size(), 16);
    EXPECT_NE(base, CleanupPipeline::snapshotIdentity(f.settings, {QStringLiteral("Other")}));
    f.settings.setSkipLLMForShort(!f.settings.skipLLMForShort());
    EXPECT_EQ(base, CleanupPipeline::snapshotIdentity(f.settings, {QStringLiteral("Vorlentic")}));
    f.settings.setCompactPrompt(!f.settings.compactPrompt());
    EXPECT_NE(base, CleanupPipeline::snapshotIdentity(f.settings, {QStringLiteral("Vorlentic")}));
}

TEST(CleanupPipelineTest, ARewriteIsJudgedAgainstTheLayoutItsTranscriptAsksFor)
{
    PipelineFixture f;
    const QString raw = u"first buy milk, second call the bank, third book the flights"_s;
    std::optional<LayoutIntent::Result> seen;
    LongTextProcessing::FullSectionOperations operations;
    operations.rewrite
        = [&seen](int, QString, CleanupContext, std::optional<QString>, LongTextProcessing::CleanupOptions options,
                  std::shared_ptr<const LLMClient>, QString) -> QCoro::Task<LongTextProcessing::Attempt> {
        seen = options.tuning.layoutIntent;
        LongTextProcessing::Attempt attempt;
        attempt.status = LongTextProcessing::Status::accepted;
        attempt.text = u"First, buy milk. Second, call the bank. Third, book the flights."_s;
        attempt.reason = u"verifier:pass"_s;
        co_return attempt;
    };
    operations.light = [](int, QString, CleanupContext, std::optional<QString>, LongTextProcessing::CleanupOptions,
                          std::shared_ptr<const LLMClient>,
                          std::optional<Clock::Duration>) -> QCoro::Task<LongTextProcessing::Attempt> {
        co_return LongTextProcessing::Attempt{};
    };
    operations.routable = [](const QString&, const CleanupContext&) { return false; };
    auto client = std::make_shared<ScriptedLLMClient>(
        f.clock, [](const ScriptedCall&) { return ScriptedReply::answer(QString()); }, false);
    Request request = clean(raw);
    request.mode = DictationMode::rewrite;
    // Whatever the caller guessed gives way to the transcript's own intent.
    LongTextProcessing::Tuning tuning;
    tuning.layoutIntent = LayoutIntent::Result{};
    tuning.lightFallback = false;
    LongTextProcessing::RunEnvironment environment{&f.clock, {}, &operations};
    auto run = probe(CleanupPipeline::run(request, f.settings, client, tuning, {}, {}, {}, environment));
    settle(f.clock, 1s);
    ASSERT_TRUE(pumpUntil([&] { return run->done; }));
    ASSERT_TRUE(run->value);
    EXPECT_EQ(seen, LayoutIntent::analyze(raw));
    ASSERT_TRUE(run->value->result && run->value->result->layoutCheck);
    EXPECT_EQ(run->value->layout, QStringLiteral("fixed:ordinal"));
    EXPECT_EQ(run->value->text, u"1. Buy milk.\n2. Call the bank.\n3. Book the flights."_s);
}
