// The full-rewrite attempt of one section: the model call, the candidate
// checks, the local register fix and the one repair request, with scripted
// model replies on the virtual clock.
#include "cleanup/pipeline/RewriteAttempt.h"
#include "cleanup/pipeline/CandidateCheck.h"
#include "cleanup/pipeline/RepairRun.h"
#include "cleanup/pipeline/RewriteBudget.h"
#include "cleanup/pipeline/SectionDeadlines.h"
#include "core/async/CancellationSource.h"
#include "core/time/VirtualClock.h"
#include "llm/VynDeciding.h"
#include "net/NetworkError.h"

#include "cleanup/ScriptedLLMClient.h"
#include "llm/LLMTestSupport.h"
#include "support/EventLoopPump.h"
#include "support/TaskProbe.h"
#include "support/TextTestPrinters.h"

#include <QHash>
#include <gtest/gtest.h>

using namespace LongTextProcessing;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

const auto providerError
    = [] { return std::make_exception_ptr(NetworkError(NetworkError::Kind::cannotConnectToHost)); };

// Replies per call label, served in order (the last one repeats). A label
// without a script fails the call, so an unexpected request shows.
struct Attempts {
    VirtualClock clock;
    CancellationSource section;
    QHash<QString, QList<ScriptedReply>> replies;
    QHash<QString, int> served;
    std::shared_ptr<ScriptedLLMClient> client;
    CleanupOptions options;
    CleanupContext ctx;

    Attempts()
    {
        client = std::make_shared<ScriptedLLMClient>(clock, [this](const ScriptedCall& call) {
            const auto& list = replies[call.label];
            const int n = served[call.label]++;
            if (list.isEmpty())
                return ScriptedReply::failure(providerError());
            return list.at(std::min<qsizetype>(n, list.size() - 1));
        });
        options.clock = &clock;
        options.call.cancellation = section.token();
        options.sectionCount = 1;
        options.skipVerifierWhenVerbatim = false;
        ctx.rewriteStyle = RewriteStyle::full;
        ctx.languages = {u"en"_s};
    }
    void on(const QString& label, QList<ScriptedReply> list) { replies[label] = std::move(list); }
    void on(const QString& label, const QString& text, std::chrono::milliseconds after = 100ms)
    {
        replies[label] = {ScriptedReply::answer(text, after)};
    }
    template <typename T>
    T finish(const std::shared_ptr<TaskProbe<T>>& probe)
    {
        settle(clock, 30s, 50ms);
        EXPECT_TRUE(pumpUntil([&] { return probe->done; }));
        EXPECT_EQ(client->running, 0);
        EXPECT_EQ(clock.pendingTimers(), 0);
        if (!probe->value)
            return T{};
        return *probe->value;
    }
    Attempt rewrite(const QString& source, int section = 1, QString hint = {})
    {
        return finish(probe(runRewrite(section, source, ctx, std::nullopt, options, client, hint)));
    }
    Attempt check(const QString& candidate, const QString& source, bool stickyGate = true,
                  std::optional<QString> preceding = std::nullopt)
    {
        return finish(probe(checkCandidate(candidate, 1, source, ctx, preceding, options, client, stickyGate)));
    }
};

// The rewrite-check service, answering every rewrite with one decision.
class ScriptedService : public VynDeciding {
public:
    ScriptedService(Clock& clock, VynRewriteCheck::Decision decision)
        : m_clock(clock)
        , m_decision(decision)
    {
    }
    QCoro::Task<std::optional<VynRewriteCheck::Verdict>> rewriteVerdict(QString, QString, QStringList,
                                                                        CancellationToken token) override
    {
        ++asked;
        try {
            co_await Async::sleep(m_clock, 50ms, token);
        } catch (const CancellationError&) {
            co_return std::nullopt;
        }
        VynRewriteCheck::Verdict verdict;
        verdict.decision = m_decision;
        co_return verdict;
    }
    QCoro::Task<std::optional<double>> needsEditProbability(QString, CancellationToken) override
    {
        co_return std::nullopt;
    }
    void prewarm() override { }
    int asked = 0;

private:
    Clock& m_clock;
    VynRewriteCheck::Decision m_decision;
};

TEST(RewriteAttemptTest, RepairBudget)
{
    struct Fits {
        std::chrono::milliseconds limit;
        std::chrono::milliseconds elapsed;
        bool fits;
    };
    // 4.1 s and 3.6 s leave exactly the second a repair needs, which
    // seconds counted in floating point missed by a rounding step.
    const Fits fits[] = {{10s, 9200ms, true},   {10s, 9500ms, true},    {10s, 9600ms, false},
                         {1500ms, 200ms, true}, {1500ms, 1s, true},     {1500ms, 1300ms, false},
                         {10s, 10100ms, false}, {4100ms, 3600ms, true}, {4100ms, 3601ms, false}};
    for (const auto& row : fits)
        EXPECT_EQ(repairFits(row.limit, row.elapsed), row.fits) << row.limit.count() << " " << row.elapsed.count();

    CleanupOptions options;
    const QString source = u"we ship on friday"_s;
    EXPECT_EQ(repairDeadline(options, source, 4200ms), std::nullopt);
    options.tuning.rewriteDeadline = 6s;
    EXPECT_EQ(repairDeadline(options, source, 4200ms), 2300ms);
    EXPECT_EQ(repairDeadline(options, source, 100ms), 6s);
    options.tuning.repairDeadline = 1500ms;
    EXPECT_EQ(repairDeadline(options, source, 4200ms), 1500ms);
    options.tuning.rewriteDeadline = std::nullopt;
    options.tuning.repairDeadline = 0s;
    EXPECT_EQ(repairDeadline(options, source, 4200ms), 0s);
    options.tuning.repairDeadline = std::nullopt;
    options.interactive = true;
    EXPECT_EQ(repairDeadline(options, source, 0s), interactiveCallDeadline(source));
}

TEST(RewriteAttemptTest, LocalChecksSettleWithoutARequest)
{
    struct Setup {
        QStringList languages;
        bool stickyGate;
        bool skipVerbatim;
        std::optional<QString> preceding;
    };
    const Setup english{{u"en"_s}, true, false, std::nullopt};
    const Setup french{{u"fr"_s}, true, false, std::nullopt};
    struct Row {
        const char* name;
        QString source;
        QString candidate;
        Status status;
        QString reason;
        bool problems;
        bool unverified;
        Setup setup;
    };
    const QString spokenFrench = u"je sais pas pour nous c'est bon"_s;
    const QString addedNe = u"Je ne sais pas, pour nous c'est bon."_s;
    const Row rows[] = {
        {"nothing said", u"um uh"_s, u"  \n"_s, Status::accepted, u"empty"_s, false, false, english},
        {"words erased", u"we ship today"_s, u" "_s, Status::rejected, u"basic:empty"_s, false, false, english},
        {"echo", u"and then we ship"_s, u"The quarterly numbers look strong overall, and then we ship."_s,
         Status::rejected, u"basic:echo"_s, false, false,
         Setup{{u"en"_s}, true, false, u"The quarterly numbers look strong overall"_s}},
        {"hint echo", u"we ship 3 builds today"_s, u"<layout_hint>We ship 4 builds today."_s, Status::rejected,
         u"basic:hint-echo"_s, false, false, english},
        {"number changed", u"we ship 3 builds on friday"_s, u"We ship 4 builds on Friday."_s, Status::rejected,
         u"basic:numbers"_s, true, false, english},
        {"hedge lost", u"I think we should wait"_s, u"We should wait."_s, Status::rejected, u"sticky:hedge"_s, true,
         true, english},
        {"register", spokenFrench, addedNe, Status::rejected, u"sticky:register"_s, true, false, french},
        {"register without the gate", spokenFrench, addedNe, Status::rejected, u"sticky:register"_s, true, false,
         Setup{{u"fr"_s}, false, false, std::nullopt}},
        {"near-verbatim", u"we ship the build on friday"_s, u"We ship the build on Friday."_s, Status::accepted,
         u"near-verbatim"_s, false, false, Setup{{u"en"_s}, true, true, std::nullopt}},
    };
    for (const Row& row : rows) {
        Attempts a;
        a.ctx.languages = row.setup.languages;
        a.options.skipVerifierWhenVerbatim = row.setup.skipVerbatim;
        a.ctx.continuesSentence = row.setup.preceding.has_value();
        const Attempt result = a.check(row.candidate, row.source, row.setup.stickyGate, row.setup.preceding);
        EXPECT_EQ(result.status, row.status) << row.name;
        EXPECT_EQ(result.reason, row.reason) << row.name;
        EXPECT_EQ(result.text, row.candidate) << row.name;
        EXPECT_EQ(result.problems.has_value(), row.problems) << row.name;
        EXPECT_EQ(result.unverified, row.unverified) << row.name;
        EXPECT_TRUE(a.client->calls.isEmpty()) << row.name;
    }
}

TEST(RewriteAttemptTest, VerifierVerdictsAndObjectionReview)
{
    const QString deck = u"can you send the deck to the vendor, sorry, send the deck to finance tonight"_s;
    const QString deckRewrite = u"Can you send the deck to finance tonight?"_s;
    const QString wait = u"I think we should wait"_s;
    struct Row {
        const char* name;
        QString source;
        QString candidate;
        ScriptedReply reply;
        Status status;
        QString reason;
        std::optional<QStringList> problems;
        std::optional<qint64> verifierMs;
    };
    const Row rows[] = {
        {"pass", u"so we ship it on friday i guess"_s, u"We ship it on Friday, I guess."_s,
         ScriptedReply::answer(u"PASS"_s, 100ms), Status::accepted, u"verifier:pass"_s, std::nullopt, 100},
        {"corrected span", deck, deckRewrite,
         ScriptedReply::answer(u"missing point: “send the deck to the vendor”"_s, 100ms), Status::accepted,
         u"verifier:corrected-span"_s, std::nullopt, 100},
        {"quote present", u"please send the deck to the vendor by friday"_s,
         u"Please send the deck to the vendor by Friday!"_s,
         ScriptedReply::answer(u"missing point: “send the deck to the vendor”"_s, 100ms), Status::accepted,
         u"verifier:quote-present"_s, std::nullopt, 100},
        {"objection made a problem", u"we do not ship on friday"_s, u"We ship on Friday."_s,
         ScriptedReply::answer(u"FAIL: negation: the rewrite drops “not”"_s, 100ms), Status::rejected,
         u"verifier:negation"_s, QStringList{u"negation: the rewrite drops “not”"_s}, 100},
        {"sticky word without the gate goes to the verifier", wait, u"We should wait."_s,
         ScriptedReply::answer(u"PASS"_s, 100ms), Status::accepted, u"verifier:pass"_s, std::nullopt, 100},
        {"verifier times out", u"so we ship it on friday i guess"_s, u"We ship it on Friday, I guess."_s,
         ScriptedReply::silence(), Status::failed, u"verifier-timeout"_s, std::nullopt, 1000},
    };
    for (const Row& row : rows) {
        Attempts a;
        a.options.tuning.verifierDeadline = 1s;
        a.on(u"verify s1"_s, {row.reply});
        const Attempt result = a.check(row.candidate, row.source, false);
        EXPECT_EQ(result.status, row.status) << row.name;
        EXPECT_EQ(result.reason.left(row.reason.size()), row.reason) << row.name << ": " << result.reason.toStdString();
        EXPECT_EQ(result.problems, row.problems) << row.name;
        EXPECT_EQ(result.verifierMs, row.verifierMs) << row.name;
        EXPECT_EQ(result.decision, u"gpt"_s) << row.name;
        EXPECT_EQ(result.text, row.candidate) << row.name;
        EXPECT_EQ(a.client->labels(), QList<QString>{u"verify s1"_s}) << row.name;
    }

    // Unchanged text needs no verifier when near-verbatim skipping is off.
    Attempts a;
    const Attempt same = a.check(u"we ship"_s, u"we ship"_s);
    EXPECT_EQ(same.status, Status::accepted);
    EXPECT_EQ(same.reason, u"verifier:pass"_s);
    EXPECT_FALSE(same.verifierMs || same.decision);
    EXPECT_TRUE(a.client->calls.isEmpty());
}

TEST(RewriteAttemptTest, AcceptedRewriteUsesTheFirstRewriteClientOnlyForTheCall)
{
    Attempts a;
    auto first = std::make_shared<ScriptedLLMClient>(a.clock, [](const ScriptedCall&) {
        return ScriptedReply::answer(u"<rewrite>We ship it on Friday, I guess.</rewrite>"_s, 300ms);
    });
    a.options.tuning.firstRewriteClient = first;
    a.on(u"verify s2"_s, u"PASS"_s);
    const Attempt result = a.rewrite(u"so we ship it on friday i guess"_s, 2, u"\n<hint>"_s);
    EXPECT_EQ(result.status, Status::accepted);
    EXPECT_EQ(result.reason, u"verifier:pass"_s);
    EXPECT_EQ(result.text, u"We ship it on Friday, I guess."_s);
    EXPECT_EQ(result.typedText(), result.text);
    EXPECT_EQ(result.callMs, 300);
    EXPECT_EQ(result.verifierMs, 100);
    EXPECT_FALSE(result.hedge);
    EXPECT_FALSE(result.repair);
    EXPECT_EQ(first->labels(), QList<QString>{u"rewrite s2"_s});
    EXPECT_TRUE(first->calls.front().request.user.endsWith(u"\n<hint>"_s));
    EXPECT_EQ(first->calls.front().request.timeout.count(), 15.0);
    EXPECT_EQ(a.client->labels(), QList<QString>{u"verify s2"_s});
}

TEST(RewriteAttemptTest, FailedOrHedgedCall)
{
    {
        Attempts a;
        a.on(u"rewrite s1"_s, {ScriptedReply::failure(providerError(), 200ms)});
        const Attempt failed = a.rewrite(u"we ship on friday"_s);
        EXPECT_EQ(failed.status, Status::failed);
        EXPECT_EQ(failed.reason, u"provider-error"_s);
        EXPECT_FALSE(failed.text);
        EXPECT_EQ(failed.callMs, 200);
    }
    {
        // The deadline, not the client's own time limit, ends the wait.
        Attempts a;
        a.options.tuning.rewriteDeadline = 2s;
        a.on(u"rewrite s1"_s, {ScriptedReply::silence()});
        const Attempt late = a.rewrite(u"we ship on friday"_s);
        EXPECT_EQ(late.status, Status::failed);
        EXPECT_EQ(late.reason, u"timeout"_s);
        EXPECT_EQ(late.callMs, 2000);
        EXPECT_EQ(a.client->calls.front().request.timeout.count(), 3.0);
    }
    {
        Attempts a;
        a.options.hedge = true;
        a.options.tuning.rewriteHedgeDelay = 500ms;
        a.on(u"rewrite s1"_s, {ScriptedReply::silence()});
        a.on(u"rewrite s1 (hedge)"_s, u"We ship on Friday."_s);
        a.on(u"verify s1"_s, u"PASS"_s);
        const Attempt hedged = a.rewrite(u"so we ship on friday"_s);
        EXPECT_EQ(hedged.status, Status::accepted);
        EXPECT_EQ(hedged.hedge, u"duplicate"_s);
        EXPECT_EQ(hedged.callMs, 600);
        EXPECT_EQ(a.client->cancellations, 1);
    }
}

// A rewrite that changed a number, and what the one repair request makes of it.
TEST(RewriteAttemptTest, RepairOutcomes)
{
    const QString source = u"we ship 3 builds on friday"_s;
    const QString candidate = u"We ship 4 builds on Friday."_s;
    struct Row {
        const char* name;
        ScriptedReply repair;
        std::optional<ScriptedReply> verifier;
        Status status;
        QString record;
        QString recordReason;
        QList<QString> labels;
    };
    const QList<QString> withRecheck{u"rewrite s1"_s, u"repair s1"_s, u"verify s1"_s};
    const QList<QString> repairOnly{u"rewrite s1"_s, u"repair s1"_s};
    const Row rows[] = {
        {"repaired and accepted", ScriptedReply::answer(u"We ship 3 builds on Friday!"_s, 200ms),
         ScriptedReply::answer(u"PASS"_s, 100ms), Status::accepted, u"accepted"_s, u"verifier:pass"_s, withRecheck},
        {"repaired text rejected", ScriptedReply::answer(u"We ship 5 builds on Friday."_s, 200ms), std::nullopt,
         Status::rejected, u"rejected"_s, u"basic:numbers"_s, repairOnly},
        {"repaired text refused by the verifier", ScriptedReply::answer(u"We ship 3 builds on Friday!"_s, 200ms),
         ScriptedReply::answer(u"FAIL: style is off"_s, 100ms), Status::rejected, u"rejected"_s, u"verifier:"_s,
         withRecheck},
        {"verifier of the repaired text times out", ScriptedReply::answer(u"We ship 3 builds on Friday!"_s, 200ms),
         ScriptedReply::silence(), Status::rejected, u"verifier-timeout"_s, u"verifier-timeout"_s, withRecheck},
        {"filler added", ScriptedReply::answer(u"Um, we ship 4 builds on Friday."_s, 200ms), std::nullopt,
         Status::rejected, u"rejected"_s, u"repair:filler"_s, repairOnly},
        {"unchanged", ScriptedReply::answer(candidate + u"\n"_s, 200ms), std::nullopt, Status::rejected, u"unchanged"_s,
         u"unchanged"_s, repairOnly},
        {"provider error", ScriptedReply::failure(providerError(), 200ms), std::nullopt, Status::rejected,
         u"provider-error"_s, u"provider-error"_s, repairOnly},
    };
    for (const Row& row : rows) {
        Attempts a;
        LoggedLines log;
        a.options.tuning.verifierDeadline = 1s;
        a.on(u"rewrite s1"_s, candidate);
        a.on(u"repair s1"_s, {row.repair});
        if (row.verifier)
            a.on(u"verify s1"_s, {*row.verifier});
        const Attempt result = a.rewrite(source);
        EXPECT_EQ(result.status, row.status) << row.name;
        EXPECT_EQ(result.reason, u"basic:numbers"_s) << row.name;
        EXPECT_EQ(result.text, candidate) << row.name;
        ASSERT_TRUE(result.repair) << row.name;
        EXPECT_EQ(result.repair->status, row.record) << row.name;
        EXPECT_TRUE(result.repair->reason && result.repair->reason->startsWith(row.recordReason))
            << row.name << ": " << result.repair->reason.value_or(u"-"_s).toStdString();
        EXPECT_EQ(result.repair->trigger, u"basic:numbers"_s) << row.name;
        EXPECT_FALSE(result.repair->problems.isEmpty()) << row.name;
        EXPECT_EQ(result.repair->callMs, 200) << row.name;
        EXPECT_EQ(a.client->labels(), row.labels) << row.name;
        // Only a repair whose text passed its checks is ever delivered.
        if (result.status == Status::accepted)
            EXPECT_EQ(result.typedText(), u"We ship 3 builds on Friday!"_s) << row.name;
        else
            EXPECT_NE(result.status, Status::accepted) << row.name;
        EXPECT_EQ(log.starting(u"Cleanup section 1: repair "_s).size(), 1) << row.name;
    }
}

TEST(RewriteAttemptTest, RepairLogLine)
{
    Repair repair = Repair::started(u"basic:numbers"_s, {u"a"_s, u"b"_s});
    repair.status = u"accepted"_s;
    repair.reason = u"verifier:pass"_s;
    repair.callMs = 850;
    repair.verifierMs = 400;
    EXPECT_EQ(repairLine(2, repair),
              u"Cleanup section 2: repair accepted trigger=basic:numbers problems=2 repair=850ms verifier=400ms "
              "reason=verifier:pass"_s);
    repair.status = u"unchanged"_s;
    repair.reason = u"unchanged"_s;
    repair.verifierMs = std::nullopt;
    EXPECT_EQ(repairLine(1, repair),
              u"Cleanup section 1: repair unchanged trigger=basic:numbers problems=2 repair=850ms"_s);
}

TEST(RewriteAttemptTest, RegisterFixedLocallyOrRepaired)
{
    const QString source = u"je sais pas pour nous c'est bon"_s;
    const QString addedNe = u"Je ne sais pas, pour nous c'est bon."_s;
    const QString fixed = u"Je sais pas, pour nous c'est bon."_s;
    {
        Attempts a;
        LoggedLines log;
        a.ctx.languages = {u"fr"_s};
        a.on(u"rewrite s1"_s, addedNe);
        a.on(u"verify s1"_s, u"PASS"_s);
        const Attempt result = a.rewrite(source);
        EXPECT_EQ(result.status, Status::accepted);
        EXPECT_EQ(result.reason, u"sticky:register"_s);
        EXPECT_EQ(result.text, addedNe);
        EXPECT_EQ(result.typedText(), fixed);
        EXPECT_FALSE(result.problems);
        ASSERT_TRUE(result.repair);
        EXPECT_EQ(result.repair->status, u"local"_s);
        EXPECT_EQ(result.repair->reason, u"verifier:pass"_s);
        EXPECT_EQ(result.repair->verifierMs, 100);
        EXPECT_FALSE(result.repair->callMs);
        EXPECT_EQ(a.client->labels(), (QList<QString>{u"rewrite s1"_s, u"verify s1"_s}));
        EXPECT_EQ(log.starting(u"Cleanup section 1: register fix "_s),
                  QStringList{u"Cleanup section 1: register fix accepted reason=verifier:pass verifier=100ms"_s});
    }
    {
        // The verifier objects to the corrected text: its problem joins the
        // register problem in the repair request.
        Attempts a;
        a.ctx.languages = {u"fr"_s};
        a.on(u"rewrite s1"_s, addedNe);
        a.on(u"verify s1"_s, u"FAIL: fact: “c'est bon” became a question"_s);
        a.on(u"repair s1"_s, fixed);
        const Attempt result = a.rewrite(source);
        EXPECT_EQ(result.status, Status::rejected);
        ASSERT_TRUE(result.repair);
        ASSERT_EQ(result.repair->problems.size(), 2);
        EXPECT_TRUE(result.repair->problems.at(0).startsWith(u"tone: \"ne\" added"_s));
        EXPECT_EQ(result.repair->problems.at(1), u"fact: “c'est bon” became a question"_s);
        EXPECT_TRUE(a.client->calls.at(2).request.user.contains(u"fact: “c'est bon” became a question"_s));
        EXPECT_EQ(a.client->labels(),
                  (QList<QString>{u"rewrite s1"_s, u"verify s1"_s, u"repair s1"_s, u"verify s1"_s}));
    }
}

TEST(RewriteAttemptTest, UnverifiedCandidateIsCheckedBesideTheRepair)
{
    const QString source = u"I think we should wait"_s;
    const QString candidate = u"We should wait."_s;
    {
        // The repair fails: the candidate's own check, run meanwhile, stands.
        Attempts a;
        a.on(u"rewrite s1"_s, candidate);
        a.on(u"repair s1"_s, {ScriptedReply::failure(providerError(), 300ms)});
        a.on(u"verify s1"_s, u"PASS"_s);
        const Attempt result = a.rewrite(source);
        EXPECT_EQ(result.status, Status::accepted);
        EXPECT_EQ(result.reason, u"verifier:pass"_s);
        EXPECT_FALSE(result.problems);
        EXPECT_EQ(result.callMs, 100);
        ASSERT_TRUE(result.repair);
        EXPECT_EQ(result.repair->status, u"provider-error"_s);
        EXPECT_EQ(result.repair->trigger, u"sticky:hedge"_s);
    }
    {
        // The repaired text is accepted: the candidate's check is cancelled.
        Attempts a;
        a.on(u"rewrite s1"_s, candidate);
        a.on(u"repair s1"_s, u"I think we should wait."_s, 100ms);
        a.on(u"verify s1"_s, {ScriptedReply::answer(u"PASS"_s, 500ms), ScriptedReply::answer(u"PASS"_s, 100ms)});
        const Attempt result = a.rewrite(source);
        EXPECT_EQ(result.status, Status::accepted);
        EXPECT_EQ(result.reason, u"sticky:hedge"_s);
        EXPECT_TRUE(result.unverified);
        EXPECT_EQ(result.typedText(), u"I think we should wait."_s);
        EXPECT_EQ(a.client->cancellations, 1);
    }
}

TEST(RewriteAttemptTest, RepairSkippedWhenTheLimitHasNoRoom)
{
    {
        Attempts a;
        a.options.tuning.rewriteDeadline = 2s;
        a.on(u"rewrite s1"_s, u"We ship 4 builds on Friday."_s, 1800ms);
        const Attempt result = a.rewrite(u"we ship 3 builds on friday"_s);
        EXPECT_EQ(result.status, Status::rejected);
        EXPECT_EQ(result.reason, u"basic:numbers"_s);
        ASSERT_TRUE(result.repair);
        EXPECT_EQ(result.repair->status, u"skipped"_s);
        EXPECT_EQ(result.repair->reason, u"slow"_s);
        EXPECT_FALSE(result.repair->callMs);
        EXPECT_EQ(a.client->labels(), QList<QString>{u"rewrite s1"_s});
    }
    {
        // An unverified candidate is judged as it is instead.
        Attempts a;
        a.options.tuning.rewriteDeadline = 2s;
        a.on(u"rewrite s1"_s, u"We should wait."_s, 1800ms);
        a.on(u"verify s1"_s, u"FAIL: hedge: “I think” dropped"_s);
        const Attempt result = a.rewrite(u"I think we should wait"_s);
        EXPECT_EQ(result.status, Status::rejected);
        EXPECT_TRUE(result.reason.startsWith(u"verifier:"_s));
        EXPECT_FALSE(result.problems);
        EXPECT_EQ(result.callMs, 1800);
        ASSERT_TRUE(result.repair);
        EXPECT_EQ(result.repair->status, u"skipped"_s);
        EXPECT_EQ(result.repair->trigger, u"sticky:hedge"_s);
        EXPECT_EQ(a.client->labels(), (QList<QString>{u"rewrite s1"_s, u"verify s1"_s}));
    }
    {
        // Without repairs a rejection stands as the checks left it.
        Attempts a;
        a.options.tuning.repair = false;
        a.on(u"rewrite s1"_s, u"We ship 4 builds on Friday."_s);
        const Attempt result = a.rewrite(u"we ship 3 builds on friday"_s);
        EXPECT_EQ(result.status, Status::rejected);
        EXPECT_FALSE(result.repair);
        EXPECT_EQ(a.client->labels(), QList<QString>{u"rewrite s1"_s});
    }
}

TEST(RewriteAttemptTest, UnchangedRepairConfirmsARefutedObjection)
{
    Attempts a;
    LoggedLines log;
    a.on(u"rewrite s1"_s, u"The recording is broken again."_s);
    a.on(u"verify s1"_s, u"missing point: the recording is broken"_s);
    a.on(u"repair s1"_s, u"The recording is broken again.\n"_s);
    const Attempt result = a.rewrite(u"the recording is broken again"_s);
    EXPECT_EQ(result.status, Status::accepted);
    EXPECT_EQ(result.reason, u"verifier:repair-unchanged"_s);
    EXPECT_FALSE(result.problems);
    ASSERT_TRUE(result.repair);
    EXPECT_EQ(result.repair->status, u"unchanged"_s);
    EXPECT_TRUE(result.repair->trigger.startsWith(u"verifier:"_s));
    EXPECT_EQ(result.typedText(), u"The recording is broken again."_s);
    EXPECT_EQ(a.client->labels(), (QList<QString>{u"rewrite s1"_s, u"verify s1"_s, u"repair s1"_s}));
    const auto lines = log.starting(u"Cleanup section 1: repair unchanged"_s);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_FALSE(lines.front().contains(u" reason="_s));
}

// English text goes to the service and the model verifier at once; the
// verifier's objection is still reviewed when it decides. Other text goes
// to the model verifier alone.
TEST(RewriteAttemptTest, ServiceRaceAndObjectionReview)
{
    const QString deck = u"can you send the deck to the vendor, sorry, send the deck to finance tonight"_s;
    {
        Attempts a;
        auto service = std::make_shared<ScriptedService>(a.clock, VynRewriteCheck::Decision::uncertain);
        a.options.tuning.vyn = service;
        a.on(u"verify s1"_s, u"missing point: “send the deck to the vendor”"_s);
        const Attempt result = a.check(u"Can you send the deck to finance tonight?"_s, deck);
        EXPECT_EQ(result.status, Status::accepted);
        EXPECT_EQ(result.reason, u"verifier:corrected-span"_s);
        EXPECT_EQ(result.decision, u"gpt"_s);
        EXPECT_EQ(result.vynCheck, u"uncertain"_s);
        EXPECT_EQ(service->asked, 1);
    }
    {
        Attempts a;
        auto service = std::make_shared<ScriptedService>(a.clock, VynRewriteCheck::Decision::reject);
        a.options.tuning.vyn = service;
        a.on(u"verify s1"_s, {ScriptedReply::silence()});
        const Attempt result = a.check(u"Can you send the deck to finance tonight?"_s, deck);
        EXPECT_EQ(result.status, Status::rejected);
        EXPECT_EQ(result.reason, u"vyn:reject"_s);
        EXPECT_FALSE(result.problems);
        EXPECT_EQ(a.client->cancellations, 1);
    }
    {
        Attempts a;
        auto service = std::make_shared<ScriptedService>(a.clock, VynRewriteCheck::Decision::accept);
        a.options.tuning.vyn = service;
        a.ctx.languages = {u"zh"_s};
        a.on(u"verify s1"_s, u"PASS"_s);
        const Attempt result = a.check(u"我们周五上线，然后测试。"_s, u"我们周五上线然后测试"_s);
        EXPECT_EQ(result.status, Status::accepted);
        EXPECT_EQ(result.reason, u"verifier:pass"_s);
        EXPECT_EQ(service->asked, 0);
    }
}

}
