// What the sectioned run settles before and after its sections: the model
// source when no client is handed in, the call observer every model call is
// timed for, the longer deadlines of the account service, and the layout
// check of a single accepted rewrite.
#include "cleanup/pipeline/CleanupModelSource.h"
#include "cleanup/pipeline/LongTextCleanup.h"
#include "core/async/Sleep.h"
#include "core/store/InMemoryDefaults.h"
#include "core/time/VirtualClock.h"
#include "layout/LayoutIntent.h"
#include "llm/LLMCallObserver.h"
#include "product/LLMError.h"
#include "product/Settings.h"

#include "cleanup/ScriptedLLMClient.h"
#include "llm/RecordingCallObserver.h"
#include "support/EventLoopPump.h"
#include "support/TaskProbe.h"
#include "support/TextTestPrinters.h"

#include <gtest/gtest.h>

using namespace LongTextProcessing;
using namespace std::chrono_literals;

namespace {

class AccountClient : public ScriptedLLMClient {
public:
    using ScriptedLLMClient::ScriptedLLMClient;
    bool isAccountService() const override { return true; }
};

// Two paragraphs, each a section of its own.
QString twoSections()
{
    return QStringLiteral("the first part of the note is about the garden.").repeated(25) + QStringLiteral("\n\n")
        + QStringLiteral("the second part of the note is about the kitchen.").repeated(25);
}

ScriptedLLMClient::Script echoing()
{
    return [](const ScriptedCall& call) {
        if (call.label.startsWith(QStringLiteral("verify")))
            return ScriptedReply::answer(QStringLiteral("PASS"), 20ms);
        const QString& user = call.request.user;
        const qsizetype open = user.indexOf(QStringLiteral("<transcript>")) + 12;
        return ScriptedReply::answer(user.mid(open, user.indexOf(QStringLiteral("</transcript>")) - open).trimmed(),
                                     50ms);
    };
}

// A full-style run whose rewrite attempt is scripted: it returns `rewrite`
// (accepted, or rejected when `accepts` is off) and keeps the options it saw.
struct FullRun {
    VirtualClock clock;
    Settings settings{std::make_shared<InMemoryDefaults>()};
    FullSectionOperations operations;
    QString rewrite;
    bool accepts = true;
    QList<CleanupOptions> seen;

    FullRun()
    {
        operations.rewrite = [this](int, QString, CleanupContext, std::optional<QString>, CleanupOptions options,
                                    std::shared_ptr<const LLMClient>, QString) -> QCoro::Task<Attempt> {
            seen.append(options);
            Attempt attempt;
            attempt.status = accepts ? Status::accepted : Status::rejected;
            attempt.text = rewrite;
            attempt.reason = accepts ? QStringLiteral("verifier:pass") : QStringLiteral("verifier:reject");
            co_return attempt;
        };
        operations.light
            = [](int, QString, CleanupContext, std::optional<QString>, CleanupOptions, std::shared_ptr<const LLMClient>,
                 std::optional<Clock::Duration>) -> QCoro::Task<Attempt> { co_return Attempt{}; };
        operations.routable = [](const QString&, const CleanupContext&) { return false; };
    }
    CleanupResult run(const QString& text, CleanupContext ctx, Tuning tuning,
                      std::shared_ptr<const LLMClient> client = nullptr)
    {
        if (!client)
            client = std::make_shared<ScriptedLLMClient>(
                clock, [](const ScriptedCall&) { return ScriptedReply::answer(QString()); }, false);
        ctx.rewriteStyle = RewriteStyle::full;
        ctx.languages = {QStringLiteral("en")};
        tuning.lightFallback = false;
        RunEnvironment environment{&clock, {}, &operations};
        auto running = probe(cleanup(text, ctx, settings, client, tuning, {}, {}, environment));
        settle(clock, 1s);
        EXPECT_TRUE(pumpUntil([&] { return running->done; }));
        EXPECT_TRUE(running->value) << "the run threw";
        return running->value.value_or(CleanupResult{});
    }
};

}

TEST(SectionedRunTuningTest, EveryModelCallOfTheRunReachesTheObserverAndChangesNothing)
{
    const QString text = twoSections();
    CleanupContext ctx;
    ctx.rewriteStyle = RewriteStyle::light;
    ctx.languages = {QStringLiteral("en")};
    std::optional<CleanupResult> plain;
    for (const bool observed : {false, true}) {
        VirtualClock clock;
        Settings settings(std::make_shared<InMemoryDefaults>());
        auto client = std::make_shared<ScriptedLLMClient>(clock, echoing(), false);
        auto observer = std::make_shared<RecordingCallObserver>();
        Tuning tuning;
        if (observed)
            tuning.callObserver = observer;
        RunEnvironment environment{&clock, {}, nullptr};
        auto run = probe(cleanup(text, ctx, settings, client, tuning, {}, {}, environment));
        settle(clock, 2s);
        ASSERT_TRUE(pumpUntil([&] { return run->done; }));
        ASSERT_TRUE(run->value);
        if (!observed) {
            plain = *run->value;
            EXPECT_TRUE(observer->samples().isEmpty());
            continue;
        }
        EXPECT_EQ(run->value->text, plain->text);
        EXPECT_EQ(run->value->tierSummary(), plain->tierSummary());
        const auto samples = observer->samples();
        ASSERT_EQ(samples.size(), client->calls.size());
        QStringList seen;
        for (const auto& sample : samples) {
            EXPECT_EQ(sample.outcome, CallOutcome::success);
            seen.append(rawValue(sample.kind) + QStringLiteral(" s") + QString::number(sample.section.value_or(0)));
        }
        EXPECT_EQ(seen, QStringList(client->labels()));
        EXPECT_TRUE(seen.contains(QStringLiteral("clean s2")));
    }
}

TEST(SectionedRunTuningTest, TheAccountServiceGetsLongerDeadlinesUnlessItsCallsAreObserved)
{
    const struct {
        const char* name;
        bool account;
        bool observed;
        double llmTimeout;
        std::optional<Clock::Duration> verifierDeadline;
        std::optional<Clock::Duration> rewrite, light, verifier;
    } cases[] = {
        {"account, short timeout", true, false, 8, std::nullopt, 15s, 15s, 15s},
        {"account, long timeout", true, false, 30, std::nullopt, 30s, 30s, 30s},
        {"account, a deadline already set", true, false, 8, 2500ms, 15s, 15s, 2500ms},
        {"account, observed", true, true, 8, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"another client", false, false, 8, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        FullRun f;
        f.rewrite = QStringLiteral("Hello there.");
        f.settings.setLlmTimeout(c.llmTimeout);
        const auto script = [](const ScriptedCall&) { return ScriptedReply::answer(QString()); };
        std::shared_ptr<const LLMClient> client = c.account
            ? std::make_shared<AccountClient>(f.clock, script, false)
            : std::make_shared<ScriptedLLMClient>(f.clock, script, false);
        Tuning tuning;
        tuning.verifierDeadline = c.verifierDeadline;
        if (c.observed)
            tuning.callObserver = std::make_shared<RecordingCallObserver>();
        f.run(QStringLiteral("hello there"), {}, tuning, client);
        ASSERT_EQ(f.seen.size(), 1) << c.name;
        const Tuning& applied = f.seen[0].tuning;
        EXPECT_EQ(applied.rewriteDeadline, c.rewrite) << c.name;
        EXPECT_EQ(applied.lightDeadline, c.light) << c.name;
        EXPECT_EQ(applied.verifierDeadline, c.verifier) << c.name;
    }
}

TEST(SectionedRunTuningTest, ASingleAcceptedRewriteHasItsLayoutCheckedAgainstTheSpokenIntent)
{
    const QString transcript = QStringLiteral("first buy milk, second call the bank, third book the flights");
    const QString prose = QStringLiteral("First, buy milk. Second, call the bank. Third, book the flights.");
    const auto intent = LayoutIntent::analyze(transcript);
    ASSERT_NE(intent.kind, LayoutIntent::Kind::none) << "the transcript must carry a layout intent";

    FullRun checked;
    checked.rewrite = prose;
    Tuning tuning;
    tuning.layoutIntent = intent;
    const CleanupResult result = checked.run(transcript, {}, tuning);
    // The spoken list that the rewrite ran into prose comes back as a list.
    EXPECT_EQ(result.layoutCheck, QStringLiteral("fixed:ordinal"));
    EXPECT_EQ(result.text, QStringLiteral("1. Buy milk.\n2. Call the bank.\n3. Book the flights."));
    EXPECT_EQ(result.sections[0].tier, QStringLiteral("rewrite"));

    // Any one condition missing: no check.
    const struct {
        const char* name;
        std::function<void(FullRun&, CleanupContext&, Tuning&, QString&)> change;
    } withoutCheck[] = {
        {"fixer off", [](FullRun&, CleanupContext&, Tuning& t, QString&) { t.layoutFixer = false; }},
        {"no intent", [](FullRun&, CleanupContext&, Tuning& t, QString&) { t.layoutIntent.reset(); }},
        {"paragraphs off", [](FullRun&, CleanupContext&, Tuning& t, QString&) { t.paragraphs = false; }},
        {"rewrite rejected", [](FullRun& f, CleanupContext&, Tuning&, QString&) { f.accepts = false; }},
        {"continued sentence", [](FullRun&, CleanupContext& c, Tuning&, QString&) { c.continuesSentence = true; }},
        {"spoken break",
         [](FullRun&, CleanupContext&, Tuning&, QString& text) {
             text += QStringLiteral(" new paragraph and that is all");
         }},
        {"user's layout",
         [](FullRun&, CleanupContext& c, Tuning&, QString&) { c.customInstructions = QStringLiteral("Be brief."); }},
        {"code editor", [](FullRun&, CleanupContext& c, Tuning&, QString&) { c.appCategory = AppCategory::code; }},
        {"two sections",
         [](FullRun&, CleanupContext&, Tuning&, QString& text) {
             text += QStringLiteral(". And then") + QStringLiteral(" we talk about the weather.").repeated(80);
         }},
    };
    for (const auto& c : withoutCheck) {
        FullRun f;
        f.rewrite = prose;
        CleanupContext ctx;
        Tuning t = tuning;
        QString text = transcript;
        c.change(f, ctx, t, text);
        EXPECT_FALSE(f.run(text, ctx, t).layoutCheck) << c.name;
    }
}

TEST(SectionedRunTuningTest, WithoutAClientTheRunAsksTheInstalledModelSource)
{
    const QString text = twoSections();
    CleanupContext ctx;
    ctx.rewriteStyle = RewriteStyle::light;
    ctx.languages = {QStringLiteral("en")};
    VirtualClock clock;
    Settings settings(std::make_shared<InMemoryDefaults>());
    auto made = std::make_shared<ScriptedLLMClient>(clock, echoing(), false);
    const auto runWithout = [&] {
        auto run = probe(cleanup(text, ctx, settings, nullptr, {}, {}, {}, RunEnvironment{&clock, {}, nullptr}));
        settle(clock, 2s);
        EXPECT_TRUE(pumpUntil([&] { return run->done; }));
        return run->value.value_or(CleanupResult{});
    };

    CleanupModelSource::install([](const Settings&) -> std::shared_ptr<const LLMClient> {
        throw LLMError::notConfigured(QStringLiteral("Add your OpenAI API key in Settings."));
    });
    const CleanupResult refused = runWithout();
    EXPECT_EQ(refused.lastError, QStringLiteral("Add your OpenAI API key in Settings."));
    EXPECT_EQ(refused.text, text);
    EXPECT_EQ(refused.fallbackCount, 2);
    ASSERT_EQ(refused.sections.size(), 2);
    EXPECT_EQ(refused.sections[1].reason, QStringLiteral("provider-error"));

    CleanupModelSource::install([made](const Settings&) { return made; });
    const CleanupResult cleaned = runWithout();
    EXPECT_FALSE(cleaned.lastError);
    EXPECT_TRUE(cleaned.usedLLM);
    EXPECT_EQ(made->labels(), (QList<QString>{QStringLiteral("clean s1"), QStringLiteral("clean s2")}));
}
