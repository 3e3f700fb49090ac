// The sectioned run: schedule of one or two sections, provider failures,
// joining and cancellation, with scripted section attempts on the virtual
// clock.
#include "cleanup/pipeline/LongTextCleanup.h"
#include "core/async/CancellationSource.h"
#include "core/async/Sleep.h"
#include "core/error/CancellationError.h"
#include "core/store/InMemoryDefaults.h"
#include "core/time/VirtualClock.h"
#include "product/PipelineLog.h"
#include "product/Settings.h"

#include "cleanup/ScriptedLLMClient.h"
#include "support/EventLoopPump.h"
#include "support/TaskProbe.h"
#include "support/TextTestPrinters.h"

#include <QMutex>
#include <gtest/gtest.h>

using namespace LongTextProcessing;
using namespace std::chrono_literals;

namespace {

// Five paragraphs, each long enough to be a section of its own.
QString fiveParagraphs()
{
    QStringList paragraphs;
    for (int i = 1; i <= 5; ++i)
        paragraphs.append(QStringLiteral("paragraph %1 ").arg(i) + QString(1200, QLatin1Char('x')) + QLatin1Char('.'));
    return paragraphs.join(QStringLiteral("\n\n"));
}

Attempt made(Status status, std::optional<QString> text, QString reason, std::optional<QString> error = std::nullopt)
{
    Attempt attempt;
    attempt.status = status;
    attempt.text = std::move(text);
    attempt.reason = std::move(reason);
    attempt.error = std::move(error);
    return attempt;
}

CleanupContext fullStyle()
{
    CleanupContext ctx;
    ctx.rewriteStyle = RewriteStyle::full;
    return ctx;
}

struct SectionCall {
    int section;
    std::optional<QString> preceding;
    bool continues;
    Clock::Duration startedAt;
};

struct Fixture {
    VirtualClock clock;
    std::shared_ptr<Settings> settings = std::make_shared<Settings>(std::make_shared<InMemoryDefaults>());
    std::shared_ptr<ScriptedLLMClient> client;
    FullSectionOperations operations;
    QList<SectionCall> calls;
    int running = 0;
    CancellationSource cancel;
    // Per section (from 1): the attempt and how long it takes.
    std::function<std::pair<Attempt, std::chrono::milliseconds>(int section, const QString& source)> script;

    explicit Fixture(bool concurrent = true)
    {
        client = std::make_shared<ScriptedLLMClient>(
            clock, [](const ScriptedCall&) { return ScriptedReply::answer(QString()); }, concurrent);
        operations.rewrite = [this](int section, QString source, CleanupContext ctx, std::optional<QString> preceding,
                                    CleanupOptions options, std::shared_ptr<const LLMClient>, QString) {
            calls.append({section, preceding, ctx.continuesSentence, clock.uptime()});
            const auto [attempt, after] = script(section, source);
            return deliver(attempt, after, options.cancellation());
        };
        operations.light
            = [](int, QString, CleanupContext, std::optional<QString>, CleanupOptions, std::shared_ptr<const LLMClient>,
                 std::optional<Clock::Duration>) -> QCoro::Task<Attempt> {
            co_return made(Status::rejected, std::nullopt, QStringLiteral("guard:test"));
        };
        operations.routable = [](const QString&, const CleanupContext&) { return false; };
        script = [](int, const QString& source) {
            return std::pair{made(Status::accepted, source.toUpper(), QStringLiteral("ok")),
                             std::chrono::milliseconds(100)};
        };
    }
    QCoro::Task<Attempt> deliver(Attempt attempt, std::chrono::milliseconds after, CancellationToken token)
    {
        ++running;
        try {
            co_await Async::sleep(clock, after, token);
        } catch (const CancellationError&) {
            --running;
            co_return made(Status::cancelled, std::nullopt, QString());
        }
        --running;
        co_return attempt;
    }
    auto start(const QString& text, QList<std::pair<int, int>>* progress = nullptr, Tuning tuning = {})
    {
        CleanupContext ctx;
        ctx.rewriteStyle = RewriteStyle::full;
        ctx.languages = {QStringLiteral("en")};
        tuning.lightFallback = false;
        tuning.paragraphs = false;
        RunEnvironment environment{&clock, {}, &operations};
        environment.call.cancellation = cancel.token();
        Progress onProgress;
        if (progress)
            onProgress = [progress](int started, int total) { progress->append({started, total}); };
        return probe(cleanup(text, ctx, *settings, client, tuning, {}, onProgress, environment));
    }
};

}

TEST(LongTextCleanupTest, FiveParagraphsRunInPairsAndJoinInOrder)
{
    Fixture f;
    // The second section of each pair answers first.
    f.script = [](int section, const QString& source) {
        return std::pair{made(Status::accepted, source.trimmed().toUpper(), QStringLiteral("ok")),
                         std::chrono::milliseconds(section % 2 == 0 ? 100 : 300)};
    };
    QList<std::pair<int, int>> progress;
    const QString text = fiveParagraphs();
    auto run = f.start(text, &progress);
    settle(f.clock, 2s);
    ASSERT_TRUE(pumpUntil([&] { return run->done; }));
    const auto& result = *run->value;
    EXPECT_EQ(progress, (QList<std::pair<int, int>>{{2, 5}, {4, 5}, {5, 5}}));
    ASSERT_EQ(f.calls.size(), 5);
    EXPECT_EQ(f.calls[0].startedAt, f.calls[1].startedAt); // a pair starts together
    EXPECT_FALSE(f.calls[1].preceding.has_value());
    EXPECT_FALSE(f.calls[1].continues);
    EXPECT_EQ(result.text, text.toUpper());
    ASSERT_EQ(result.sections.size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(result.sections[i].index, i + 1);
    EXPECT_TRUE(result.usedLLM);
    EXPECT_EQ(result.fallbackCount, 0);
    EXPECT_EQ(result.tierSummary(), QStringLiteral("rewrite=5 light=0 local=0"));
}

TEST(LongTextCleanupTest, WithoutConcurrentRequestsSectionsRunOneAtATime)
{
    Fixture f(false);
    QList<std::pair<int, int>> progress;
    auto run = f.start(fiveParagraphs(), &progress);
    settle(f.clock, 2s);
    ASSERT_TRUE(pumpUntil([&] { return run->done; }));
    EXPECT_EQ(progress.size(), 5);
    // Each section starts after a paragraph break, so none gets preceding text.
    for (const auto& call : f.calls)
        EXPECT_TRUE(call.section == 1 || !call.preceding.has_value());
}

TEST(LongTextCleanupTest, ProviderFailureStopsTheModelForLaterSections)
{
    Fixture f;
    f.script = [](int section, const QString& source) {
        if (section == 3)
            return std::pair{
                made(Status::failed, std::nullopt, QStringLiteral("provider-error"), QStringLiteral("HTTP 503")),
                std::chrono::milliseconds(100)};
        return std::pair{made(Status::accepted, source.toUpper(), QStringLiteral("ok")),
                         std::chrono::milliseconds(100)};
    };
    QList<std::pair<int, int>> progress;
    auto run = f.start(fiveParagraphs(), &progress);
    settle(f.clock, 2s);
    ASSERT_TRUE(pumpUntil([&] { return run->done; }));
    const auto& result = *run->value;
    EXPECT_EQ(f.calls.size(), 4); // no call for section 5
    EXPECT_EQ(progress, (QList<std::pair<int, int>>{{2, 5}, {4, 5}}));
    ASSERT_EQ(result.sections.size(), 5);
    EXPECT_EQ(result.sections[2].tier, QStringLiteral("local"));
    EXPECT_EQ(result.sections[2].reason, QStringLiteral("provider-error"));
    for (int i : {3, 4}) {
        EXPECT_EQ(result.sections[i].tier, QStringLiteral("local"));
        EXPECT_EQ(result.sections[i].reason, QStringLiteral("skipped after provider failure"));
    }
    EXPECT_EQ(result.lastError, QStringLiteral("HTTP 503"));
    EXPECT_EQ(result.fallbackCount, 3);
    EXPECT_EQ(result.providerFallbackCount(), 3);
    EXPECT_TRUE(result.requiresRecovery());
    // The user's words are all there: nothing of the transcript was lost.
    EXPECT_TRUE(result.text.contains(QStringLiteral("paragraph 5"), Qt::CaseInsensitive));
    EXPECT_TRUE(result.text.startsWith(QStringLiteral("PARAGRAPH 1")));
}

TEST(LongTextCleanupTest, NoClientGivesTheLocalTextAndNoSectionsGiveNothing)
{
    Fixture f;
    auto none = probe(cleanup(fiveParagraphs(), fullStyle(), *f.settings, nullptr));
    ASSERT_TRUE(pumpUntil([&] { return none->done; }));
    EXPECT_FALSE(none->value->usedLLM);
    EXPECT_EQ(none->value->fallbackCount, 5);
    EXPECT_TRUE(none->value->lastError.has_value());
    EXPECT_EQ(none->value->sections[4].reason, QStringLiteral("provider-error"));
    EXPECT_EQ(none->value->sections[4].index, 5);

    auto empty = f.start(QString());
    ASSERT_TRUE(pumpUntil([&] { return empty->done; }));
    EXPECT_EQ(empty->value->text, QString());
    EXPECT_TRUE(empty->value->sections.isEmpty());
    EXPECT_EQ(empty->value->tierSummary(), QStringLiteral("clean=0 raw=0"));
    EXPECT_TRUE(f.calls.isEmpty());
}

TEST(LongTextCleanupTest, JoinedTextThatLosesALiteralFallsBackWhole)
{
    Fixture f;
    f.script = [](int, const QString& source) {
        QString text = source;
        text.replace(QStringLiteral("https://example.com/x"), QStringLiteral("the site"));
        return std::pair{made(Status::accepted, text, QStringLiteral("ok")), std::chrono::milliseconds(10)};
    };
    auto run = f.start(QStringLiteral("open https://example.com/x and read it"));
    settle(f.clock, 1s);
    ASSERT_TRUE(pumpUntil([&] { return run->done; }));
    const auto& result = *run->value;
    EXPECT_TRUE(result.text.contains(QStringLiteral("https://example.com/x")));
    EXPECT_FALSE(result.usedLLM);
    EXPECT_EQ(result.fallbackCount, 1);
    EXPECT_EQ(result.guardFallbackCount, 1);
    EXPECT_EQ(result.sections[0].reason, QStringLiteral("joined integrity check"));
}

TEST(LongTextCleanupTest, FiftyThousandCharactersKeepEveryWord)
{
    Fixture f;
    QStringList sentences;
    for (int i = 0; sentences.join(QLatin1Char(' ')).size() < 50000; ++i)
        sentences.append(QStringLiteral("Sentence number %1 talks about item %1 at length.").arg(i));
    const QString text = sentences.join(QLatin1Char(' '));
    auto run = f.start(text);
    settle(f.clock, 60s);
    ASSERT_TRUE(pumpUntil([&] { return run->done; }));
    EXPECT_GE(run->value->sections.size(), 28);
    EXPECT_EQ(run->value->text, text.toUpper());
}

TEST(LongTextCleanupTest, CancellationAtEachStepLeavesNothingRunning)
{
    for (auto cancelAt : {0ms, 50ms, 100ms, 150ms, 250ms}) {
        Fixture f;
        if (cancelAt == 0ms)
            f.cancel.cancel();
        auto run = f.start(fiveParagraphs());
        settle(f.clock, cancelAt);
        f.cancel.cancel();
        settle(f.clock, 1s);
        ASSERT_TRUE(pumpUntil([&] { return run->done; })) << cancelAt.count();
        EXPECT_TRUE(run->failedWith<CancellationError>()) << cancelAt.count();
        EXPECT_EQ(f.running, 0);
        EXPECT_EQ(f.clock.pendingTimers(), 0);
    }
}
