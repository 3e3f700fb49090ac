// Early cleanup on the virtual clock with a scripted runner: blocks and
// speculative runs started as the stable text grows, what release makes of
// them, and that nothing started outlives the coordinator.
#include "cleanup/early/EarlyCleanupCoordinator.h"

#include "core/async/CancellationSource.h"
#include "core/async/Continuation.h"
#include "core/error/CancellationError.h"
#include "core/store/InMemoryDefaults.h"
#include "core/time/VirtualClock.h"
#include "product/Settings.h"

#include "support/EventLoopPump.h"
#include "support/TaskProbe.h"
#include "support/TextTestPrinters.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using CleanupPipeline::Outcome;
using CleanupPipeline::Request;
using Kind = EarlyCleanupCoordinator::Kind;

namespace {

const QString s1 = u"The quarterly report covers revenue growth across every region we serve, including the new "
                   u"offices in the north and the smaller teams that joined us during the spring. "_s;
const QString s2 = u"The finance team reviewed each figure twice before the numbers went out to the board for "
                   u"approval last month. "_s;
const QString s3 = u"We expect questions about the marketing budget next week. "_s;
const QString s4 = u"The slides will be ready on Friday."_s;

Outcome cleaned(const QString& text, std::optional<QString> lastError = std::nullopt)
{
    Outcome outcome;
    outcome.text = text;
    outcome.usedLLM = true;
    outcome.note = u"model"_s;
    outcome.lastError = std::move(lastError);
    return outcome;
}

// Each call waits until the test answers it, fails it, or cancels it.
struct ScriptedRunner {
    struct Call {
        Request request;
        Kind kind;
        CancellationToken token;
        Continuation<Outcome> reply;
    };
    std::vector<std::shared_ptr<Call>> calls;

    EarlyCleanupCoordinator::Runner runner()
    {
        return [this](Request request, Kind kind, CancellationToken token) -> QCoro::Task<Outcome> {
            auto call = std::make_shared<Call>(Call{std::move(request), kind, token, {}});
            calls.push_back(call);
            auto registration = token.onCancel(
                [resumer = call->reply.resumer()] { resumer.fail(std::make_exception_ptr(CancellationError())); });
            co_return co_await call->reply;
        };
    }
    Call& last() { return *calls.back(); }
    bool allEnded() const
    {
        return std::all_of(calls.begin(), calls.end(), [](const auto& call) { return call->reply.isResumed(); });
    }
};

struct CoordinatorFixture {
    VirtualClock clock;
    Settings settings{std::make_shared<InMemoryDefaults>()};
    ScriptedRunner script;
    QStringList lines;
    EarlyCleanupCoordinator::Context field{u"Dear team,"_s, u"org.example.mail"_s};
    std::unique_ptr<EarlyCleanupCoordinator> coordinator;

    explicit CoordinatorFixture(DictationMode mode = DictationMode::clean, bool tentative = false)
    {
        settings.setDictationLanguages({u"en"_s});
        settings.setSkipLLMForShort(false);
        settings.setSkipLLMWhenClean(false);
        EarlyCleanupCoordinator::Setup setup;
        setup.mode = mode;
        setup.settings = &settings;
        setup.tentativeCleanupEnabled = tentative;
        setup.context = [this] { return field; };
        setup.log = [this](const QString& line) { lines.append(line); };
        setup.runner = script.runner();
        setup.clock = &clock;
        coordinator = std::make_unique<EarlyCleanupCoordinator>(std::move(setup));
    }
    ~CoordinatorFixture()
    {
        auto shutdown = probe(coordinator->shutdown());
        EXPECT_TRUE(pumpUntil([&] { return shutdown->done; }));
        EXPECT_TRUE(script.allEnded());
    }

    Request finalRequest(const QString& raw) const
    {
        Request request;
        request.raw = raw;
        request.mode = DictationMode::clean;
        request.precedingText = field.precedingText;
        request.bundleID = field.bundleID;
        return request;
    }
    // Dispatches one block (s1 s2) and answers it.
    void oneFinishedBlock()
    {
        coordinator->stableTextArrived(s1 + s2 + s3);
        ASSERT_EQ(coordinator->dispatchedBlocks(), QStringList{s1 + s2});
        script.last().reply.resume(cleaned(u"Block."_s));
    }
};

} // namespace

TEST(EarlyCleanupCoordinatorTest, SpeculatesUntilTheFirstBlockThenDispatchesBlocksInOrder)
{
    CoordinatorFixture f;
    f.coordinator->stableTextArrived(s1);
    f.coordinator->stableTextArrived(u"  "_s + s1 + u"  "_s); // same text, other spacing: still fits
    f.coordinator->stableTextArrived(s1 + s2);
    ASSERT_EQ(f.script.calls.size(), 2u);
    EXPECT_EQ(f.script.calls[0]->kind, Kind::speculative);
    EXPECT_TRUE(f.script.calls[0]->token.isCancelled());
    EXPECT_EQ(f.coordinator->speculativeRunsStarted(), 2);

    f.coordinator->stableTextArrived(s1 + s2 + s3);
    ASSERT_EQ(f.script.calls.size(), 3u);
    EXPECT_TRUE(f.script.calls[1]->token.isCancelled());
    const auto& first = *f.script.calls[2];
    EXPECT_EQ(first.kind, Kind::block);
    EXPECT_EQ(first.request.raw, (s1 + s2).trimmed());
    EXPECT_EQ(first.request.precedingText, f.field.precedingText);
    EXPECT_FALSE(first.request.allowFastPath);
    EXPECT_FALSE(f.coordinator->speculatedText());

    const QString s5 = u"Everyone on the planning committee should bring the printed copies of the proposal, the "
                       u"signed contracts and the summary of last year's spending to the room. "_s;
    const QString s6 = u"Lunch will be served at noon."_s;
    f.coordinator->stableTextArrived(s1 + s2 + s3 + s4 + u" "_s + s5 + s6);
    ASSERT_EQ(f.script.calls.size(), 4u);
    EXPECT_EQ(f.script.last().request.precedingText, s1 + s2);
    EXPECT_EQ(f.coordinator->dispatchedBlocks(), (QStringList{s1 + s2, s3 + s4 + u" "_s + s5}));

    EXPECT_EQ(f.lines,
              (QStringList{
                  u"Speculative cleanup: run 1 started (167 chars)"_s,
                  u"Speculative cleanup: cancelled (stable text grew)"_s,
                  u"Speculative cleanup: run 2 started (277 chars)"_s,
                  u"Speculative cleanup: cancelled (early blocks take over)"_s,
                  u"Early cleanup: block 1 dispatched (277 chars, 2 sentences)"_s,
                  u"Early cleanup: block 2 dispatched (251 chars, 3 sentences)"_s,
              }));
}

TEST(EarlyCleanupCoordinatorTest, DivergenceAndLightModeStartNothing)
{
    CoordinatorFixture light(DictationMode::light);
    light.coordinator->stableTextArrived(s1 + s2 + s3);
    EXPECT_TRUE(light.script.calls.empty());
    EXPECT_TRUE(light.lines.isEmpty());

    CoordinatorFixture changed;
    changed.oneFinishedBlock();
    changed.coordinator->stableTextArrived(u"Something else entirely. "_s + s3);
    changed.coordinator->stableTextArrived(s1 + s2 + s3 + s4);
    EXPECT_EQ(changed.lines.last(),
              u"Early cleanup: stable text no longer starts with the dispatched blocks; discarding 1 blocks"_s);
    EXPECT_EQ(changed.script.calls.size(), 1u);

    CoordinatorFixture corrected;
    corrected.coordinator->stableTextArrived(s1 + s2 + s3);
    corrected.coordinator->stableTextArrived(s1 + s2 + u"Actually, make that Wednesday."_s);
    EXPECT_EQ(corrected.lines.last(),
              u"Early cleanup: a spoken correction follows the dispatched text; discarding 1 blocks"_s);
    EXPECT_TRUE(corrected.script.last().token.isCancelled());
    auto release = probe(corrected.coordinator->finalize(corrected.finalRequest(s1 + s2 + s3)));
    ASSERT_TRUE(pumpUntil([&] { return release->done; }));
    EXPECT_FALSE(*release->value);
    EXPECT_EQ(corrected.coordinator->finalizeDecision(), PhaseOverlapDecision::none());
}

TEST(EarlyCleanupCoordinatorTest, ReleaseJoinsTheBlocksWithTheCleanedRemainder)
{
    CoordinatorFixture f;
    f.oneFinishedBlock();
    auto release = probe(f.coordinator->finalize(f.finalRequest(s1 + s2 + s3 + s4)));
    ASSERT_EQ(f.script.calls.size(), 2u);
    const auto& tail = f.script.last();
    EXPECT_EQ(tail.kind, Kind::remainder);
    EXPECT_EQ(tail.request.raw, s3 + s4);
    EXPECT_EQ(tail.request.precedingText, s1 + s2);
    EXPECT_TRUE(tail.request.allowFastPath);
    f.clock.advance(400ms);
    f.script.last().reply.resume(cleaned(u"Rest."_s));
    ASSERT_TRUE(pumpUntil([&] { return release->done; }));

    ASSERT_TRUE(*release->value);
    const Outcome& outcome = **release->value;
    EXPECT_EQ(outcome.text, u"Block. Rest."_s);
    EXPECT_TRUE(outcome.usedLLM);
    EXPECT_TRUE(outcome.note.startsWith(u"early blocks=1 ready=1 waited=400ms; cleanup tiers "_s))
        << outcome.note.toStdString();
    EXPECT_TRUE(outcome.note.endsWith(u"; remainder: model"_s));
    ASSERT_TRUE(outcome.result);
    ASSERT_EQ(outcome.result->sections.size(), 2);
    EXPECT_EQ(outcome.result->sections[1].index, 2);
    EXPECT_EQ(f.coordinator->finalizeDecision().token(), u"blocks:used"_s);
    EXPECT_EQ(f.lines.last(),
              u"Early cleanup: used 1 blocks (1 ready at release), remainder 93 chars, waited 400 ms"_s);
}

TEST(EarlyCleanupCoordinatorTest, ABlockTheFinalTextLeansOnIsCleanedAgainWithTheRemainder)
{
    CoordinatorFixture f;
    const QString s5 = u"Everyone on the planning committee should bring the printed copies of the proposal, the "
                       u"signed contracts and the summary of last year's spending to the room. "_s;
    f.coordinator->stableTextArrived(s1 + s2 + s3);
    f.coordinator->stableTextArrived(s1 + s2 + s3 + s4 + u" "_s + s5 + u"Lunch is at noon."_s);
    ASSERT_EQ(f.coordinator->dispatchedBlocks().size(), 2);
    f.script.calls[0]->reply.resume(cleaned(u"Block one."_s));
    auto& second = *f.script.calls[1];

    auto release
        = probe(f.coordinator->finalize(f.finalRequest(s1 + s2 + s3 + s4 + u" "_s + s5 + u"and lunch after."_s)));
    EXPECT_TRUE(second.token.isCancelled());
    ASSERT_EQ(f.script.calls.size(), 3u);
    EXPECT_EQ(f.script.last().request.raw, s3 + s4 + u" "_s + s5 + u"and lunch after."_s);
    f.script.last().reply.resume(cleaned(u"Rest."_s));
    ASSERT_TRUE(pumpUntil([&] { return release->done; }));
    ASSERT_TRUE(*release->value);
    EXPECT_EQ((*release->value)->text, u"Block one. Rest."_s);
    EXPECT_TRUE(f.lines.contains(
        u"Early cleanup: block 2 withdrawn at release (the text after it does not stand on its own)"_s));
    EXPECT_TRUE(f.lines.last().startsWith(u"Early cleanup: used 1 blocks (1 ready at release, 1 withdrawn)"_s))
        << f.lines.last().toStdString();
}

TEST(EarlyCleanupCoordinatorTest, ReleaseJoinsThePiecesAsTheFieldExpects)
{
    struct Case {
        const char* name;
        DictationMode mode;
        QString blockGap; // what follows the block as dictated
        QString tail;
        QString tailReply;
        std::optional<QString> text;
    };
    const Case cases[] = {
        {"clean follows the dictated separator", DictationMode::clean, u" "_s, s3 + s4, u"Rest.\nMore."_s,
         u"Block. Rest.\nMore."_s},
        {"rewrite keeps paragraphs apart", DictationMode::rewrite, u" "_s, s3 + s4, u"Rest.\nMore."_s,
         u"Block.\n\nRest.\nMore."_s},
        {"a lost link fails the joined check", DictationMode::clean, u" "_s,
         u"The notes are at https://example.com/notes for everyone."_s, u"The notes are online."_s, std::nullopt},
    };
    for (const auto& c : cases) {
        CoordinatorFixture f(c.mode);
        const QString block = s1 + s2.trimmed() + c.blockGap;
        f.coordinator->stableTextArrived(block + s3);
        ASSERT_EQ(f.coordinator->dispatchedBlocks(), QStringList{block}) << c.name;
        f.script.last().reply.resume(cleaned(u"Block."_s));
        Request request = f.finalRequest(block + c.tail);
        request.mode = c.mode;
        auto release = probe(f.coordinator->finalize(request));
        ASSERT_EQ(f.script.calls.size(), 2u) << c.name;
        f.script.last().reply.resume(cleaned(c.tailReply));
        ASSERT_TRUE(pumpUntil([&] { return release->done; })) << c.name;
        ASSERT_EQ(release->value->has_value(), c.text.has_value()) << c.name;
        if (c.text) {
            EXPECT_EQ((*release->value)->text, *c.text) << c.name;
        } else {
            EXPECT_EQ(f.coordinator->finalizeDecision().token(), u"blocks:discard-integrity"_s);
            EXPECT_EQ(f.lines.last(), u"Early cleanup: discarding 1 blocks (joined integrity check)"_s);
        }
    }
}

TEST(EarlyCleanupCoordinatorTest, ReleaseDiscardsBlocksThatCannotStandIn)
{
    enum class Block { answered, failed, providerFailure, running };
    struct Case {
        const char* name;
        std::function<void(Request&)> change;
        Block block;
        QString decision;
        QString reason;
    };
    const Case cases[] = {
        {"continues a sentence", [](Request& r) { r.continuesSentence = true; }, Block::answered,
         u"blocks:discard-context"_s, u"field or mode changed"_s},
        {"another application", [](Request& r) { r.bundleID = u"org.example.editor"_s; }, Block::answered,
         u"blocks:discard-context"_s, u"field or mode changed"_s},
        {"settings changed", [](Request& r) { r.snapshotIdentity = CleanupPipeline::SnapshotIdentity{{u"x"_s}}; },
         Block::answered, u"blocks:discard-settings"_s, u"field or mode changed"_s},
        {"transcript changed", [](Request& r) { r.raw = u"Something else. "_s + r.raw; }, Block::answered,
         u"blocks:discard-text"_s, u"final transcript does not start with the dispatched text"_s},
        {"a correction follows", [](Request& r) { r.raw = s1 + s2 + u"We meet on Tuesday, actually Wednesday."_s; },
         Block::answered, u"blocks:discard-correction"_s, u"a spoken correction follows the dispatched text"_s},
        {"the only block is withdrawn", [](Request& r) { r.raw = s1 + s2 + u"and the budget."_s; }, Block::answered,
         u"blocks:discard-boundary"_s, u"no block boundary holds"_s},
        {"block failed", [](Request&) {}, Block::failed, u"blocks:discard-block"_s, u"a block did not finish"_s},
        {"block provider failure", [](Request&) {}, Block::providerFailure, u"blocks:discard-provider"_s,
         u"a block ended with a provider failure"_s},
        {"block too slow", [](Request&) {}, Block::running, u"blocks:discard-timeout"_s,
         u"a block did not finish within 2.5 s of release"_s},
    };
    for (const auto& c : cases) {
        CoordinatorFixture f;
        f.coordinator->stableTextArrived(s1 + s2 + s3);
        auto& block = f.script.last();
        if (c.block == Block::answered)
            block.reply.resume(cleaned(u"Block."_s));
        else if (c.block == Block::failed)
            block.reply.fail(std::make_exception_ptr(std::runtime_error("model down")));
        else if (c.block == Block::providerFailure)
            block.reply.resume(cleaned(s1 + s2, u"timeout"_s));
        Request request = f.finalRequest(s1 + s2 + s3 + s4);
        c.change(request);
        auto release = probe(f.coordinator->finalize(request));
        if (c.block == Block::running) {
            f.clock.advance(2400ms);
            EXPECT_FALSE(release->done) << c.name;
            f.clock.advance(100ms);
        }
        ASSERT_TRUE(pumpUntil([&] { return release->done; })) << c.name;
        EXPECT_FALSE(*release->value) << c.name;
        EXPECT_EQ(f.coordinator->finalizeDecision().token(), c.decision) << c.name;
        EXPECT_EQ(f.lines.last(), u"Early cleanup: discarding 1 blocks (%1)"_s.arg(c.reason)) << c.name;
        // Release leaves nothing running; a slow block and the remainder
        // started beside it are stopped, not waited out.
        EXPECT_TRUE(f.script.allEnded()) << c.name;
        if (c.block == Block::running) {
            ASSERT_EQ(f.script.calls.size(), 2u);
            EXPECT_TRUE(block.token.isCancelled());
            EXPECT_TRUE(f.script.last().token.isCancelled());
        }
    }
}

TEST(EarlyCleanupCoordinatorTest, SpeculativeRunStandsInOnlyForTheSameTextFieldAndSettings)
{
    struct Case {
        const char* name;
        std::function<void(Request&)> change;
        bool answerBeforeRelease;
        std::optional<QString> note;
        QString decision;
    };
    const Case cases[] = {
        {"ready, other spacing", [](Request& r) { r.raw = u"  "_s + r.raw + u" "_s; }, true,
         u"speculative ready; model"_s, u"speculative:hit-ready"_s},
        {"answered while waiting", [](Request&) {}, false, u"speculative in flight; model"_s,
         u"speculative:hit-inflight"_s},
        {"other field", [](Request& r) { r.precedingText = u"Hi,"_s; }, true, {}, u"speculative:miss-context"_s},
        {"other mode", [](Request& r) { r.mode = DictationMode::rewrite; }, true, {}, u"speculative:miss-context"_s},
        {"other settings",
         [](Request& r) { r.snapshotIdentity = CleanupPipeline::SnapshotIdentity{{u"x"_s}}; },
         true,
         {},
         u"speculative:miss-settings"_s},
        {"other text", [](Request& r) { r.raw += u" More."_s; }, true, {}, u"speculative:miss-text"_s},
    };
    for (const auto& c : cases) {
        CoordinatorFixture f;
        f.coordinator->stableTextArrived(s1);
        ASSERT_EQ(f.script.calls.size(), 1u);
        if (c.answerBeforeRelease)
            f.script.last().reply.resume(cleaned(u"Cleaned."_s));
        Request request = f.finalRequest(s1);
        c.change(request);
        auto release = probe(f.coordinator->finalize(request));
        if (!c.answerBeforeRelease) {
            f.clock.advance(300ms);
            f.script.last().reply.resume(cleaned(u"Cleaned."_s));
        }
        ASSERT_TRUE(pumpUntil([&] { return release->done; })) << c.name;
        ASSERT_EQ(release->value->has_value(), c.note.has_value()) << c.name;
        if (c.note) {
            EXPECT_EQ((*release->value)->note, *c.note) << c.name;
        }
        EXPECT_EQ(f.coordinator->finalizeDecision().token(), c.decision) << c.name;
    }
    CoordinatorFixture waited;
    waited.coordinator->stableTextArrived(s1);
    auto release = probe(waited.coordinator->finalize(waited.finalRequest(s1)));
    waited.clock.advance(300ms);
    waited.script.last().reply.resume(cleaned(u"Cleaned."_s));
    ASSERT_TRUE(pumpUntil([&] { return release->done; }));
    EXPECT_EQ(waited.lines.last(), u"Speculative cleanup: hit (waited 300 ms)"_s);
}

TEST(EarlyCleanupCoordinatorTest, CancellingReleaseStopsEveryRunAndReturnsNothing)
{
    CoordinatorFixture f;
    f.coordinator->stableTextArrived(s1 + s2 + s3);
    CancellationSource processing;
    auto release = probe(f.coordinator->finalize(f.finalRequest(s1 + s2 + s3 + s4), processing.token()));
    ASSERT_EQ(f.script.calls.size(), 2u); // the block and the remainder
    processing.cancel();
    ASSERT_TRUE(pumpUntil([&] { return release->done; }));
    EXPECT_FALSE(*release->value);
    EXPECT_TRUE(f.coordinator->isCancelled());
    EXPECT_TRUE(f.script.allEnded());
    EXPECT_TRUE(f.script.calls[0]->token.isCancelled());
    EXPECT_TRUE(f.script.calls[1]->token.isCancelled());

    CoordinatorFixture early;
    early.coordinator->cancel();
    early.coordinator->stableTextArrived(s1 + s2 + s3);
    EXPECT_TRUE(early.script.calls.empty());
    auto nothing = probe(early.coordinator->finalize(early.finalRequest(s1)));
    ASSERT_TRUE(pumpUntil([&] { return nothing->done; }));
    EXPECT_FALSE(*nothing->value);
}

TEST(EarlyCleanupCoordinatorTest, SettleWaitsForTheDispatchedBlocks)
{
    CoordinatorFixture f;
    f.coordinator->stableTextArrived(s1 + s2 + s3);
    auto settled = probe(f.coordinator->settle());
    f.clock.advance(5s);
    EXPECT_FALSE(settled->done);
    f.script.last().reply.fail(std::make_exception_ptr(std::runtime_error("model down")));
    ASSERT_TRUE(pumpUntil([&] { return settled->done; }));
    EXPECT_FALSE(settled->error);
}

TEST(EarlyCleanupCoordinatorTest, TentativeCandidatesRunWithinTheirBudget)
{
    CoordinatorFixture f(DictationMode::rewrite, true);
    const QUuid a = QUuid::createUuid(), b = QUuid::createUuid(), c = QUuid::createUuid(), d = QUuid::createUuid();
    f.coordinator->tentativeTranscriptArrived(TentativeTranscriptEvent::candidate(a, s1));
    f.coordinator->tentativeTranscriptArrived(TentativeTranscriptEvent::candidate(a, s2)); // seen id
    f.coordinator->tentativeTranscriptArrived(TentativeTranscriptEvent::invalidated(a));
    f.coordinator->tentativeTranscriptArrived(TentativeTranscriptEvent::candidate(b, s2));
    f.settings.setSkipLLMForShort(true); // any setting change drops the tentative run
    f.coordinator->tentativeTranscriptArrived(TentativeTranscriptEvent::candidate(c, s3 + s4));
    f.coordinator->tentativeTranscriptArrived(TentativeTranscriptEvent::candidate(d, s4 + s3));
    const auto stats = f.coordinator->tentativeDiagnostics();
    EXPECT_EQ(stats.candidates, 4);
    EXPECT_EQ(stats.started, 3);
    EXPECT_EQ(stats.invalidated, 2);
    EXPECT_EQ(stats.budgetSkipped, 1);
    EXPECT_EQ(f.lines.last(), u"Tentative cleanup: budget skipped count=1 totalRuns=3"_s);
    EXPECT_FALSE(f.coordinator->speculatedText());
    EXPECT_EQ(f.coordinator->finalizeDecision().token(), u"tentative:miss-settings"_s);

    // An invalidation while release waits for the run counts as a miss.
    CoordinatorFixture waiting(DictationMode::rewrite, true);
    waiting.coordinator->tentativeTranscriptArrived(TentativeTranscriptEvent::candidate(a, s1));
    Request request = waiting.finalRequest(s1);
    request.mode = DictationMode::rewrite;
    auto release = probe(waiting.coordinator->finalize(request));
    EXPECT_FALSE(release->done);
    waiting.coordinator->tentativeTranscriptArrived(TentativeTranscriptEvent::invalidated(a));
    ASSERT_TRUE(pumpUntil([&] { return release->done; }));
    EXPECT_FALSE(*release->value);
    EXPECT_EQ(waiting.coordinator->tentativeDiagnostics().misses, 1);
    EXPECT_EQ(waiting.lines.last(), u"Tentative cleanup: miss reason=invalidated hits=0 misses=1 started=1"_s);
    EXPECT_EQ(waiting.coordinator->finalizeDecision().token(), u"tentative:miss-invalidated"_s);
}

TEST(EarlyCleanupCoordinatorTest, TuningDropsWhatAPieceCannotJudgeAlone)
{
    LongTextProcessing::Tuning base;
    base.layoutHint = true;
    base.guardThreshold = 0.4;
    const auto block = EarlyCleanupCoordinator::tuning(Kind::block, base);
    EXPECT_FALSE(block.repair);
    EXPECT_FALSE(block.layoutFixer);
    EXPECT_FALSE(block.layoutHint);
    EXPECT_EQ(block.guardThreshold, 0.4);
    const auto remainder = EarlyCleanupCoordinator::tuning(Kind::remainder, base);
    EXPECT_TRUE(remainder.repair);
    EXPECT_FALSE(remainder.layoutFixer);
    EXPECT_FALSE(remainder.layoutHint);
    const auto speculative = EarlyCleanupCoordinator::tuning(Kind::speculative, base);
    EXPECT_TRUE(speculative.layoutHint);
    EXPECT_TRUE(speculative.layoutFixer);
}
