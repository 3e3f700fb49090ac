// A rewrite-mode dictation through the cleanup entry: the rewrite race,
// the checks and the repair decide what is typed, and a cancellation at any
// point of the run leaves nothing running.
#include "cleanup/pipeline/CleanupPipeline.h"
#include "core/async/CancellationSource.h"
#include "core/error/CancellationError.h"
#include "core/store/InMemoryDefaults.h"
#include "core/time/VirtualClock.h"
#include "net/NetworkError.h"
#include "product/Settings.h"

#include "cleanup/ScriptedLLMClient.h"
#include "support/EventLoopPump.h"
#include "support/TaskProbe.h"
#include "support/TextTestPrinters.h"

#include <QHash>
#include <QSet>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

struct RewriteRun {
    VirtualClock clock;
    Settings settings{std::make_shared<InMemoryDefaults>()};
    CancellationSource cancel;
    QHash<QString, ScriptedReply> replies;
    // When each call started, by label.
    QList<std::pair<QString, Clock::Duration>> started;
    std::shared_ptr<ScriptedLLMClient> client;

    explicit RewriteRun(QString language = u"en"_s)
    {
        settings.setDictationLanguages({language});
        settings.setSkipLLMForShort(false);
        settings.setSkipLLMWhenClean(false);
        client = std::make_shared<ScriptedLLMClient>(clock, [this](const ScriptedCall& call) {
            started.append({call.label, clock.uptime()});
            return replies.value(
                call.label,
                ScriptedReply::failure(std::make_exception_ptr(NetworkError(NetworkError::Kind::cannotConnectToHost))));
        });
    }
    void on(const QString& label, const QString& text) { replies[label] = ScriptedReply::answer(text, 100ms); }
    auto start(QString raw)
    {
        CleanupPipeline::Request request;
        request.raw = std::move(raw);
        request.mode = DictationMode::rewrite;
        request.allowFastPath = false;
        LongTextProcessing::RunEnvironment environment{&clock, {}, nullptr};
        environment.call.cancellation = cancel.token();
        return probe(CleanupPipeline::run(std::move(request), settings, client, {}, {}, {}, {}, environment));
    }
    CleanupPipeline::Outcome finish(const std::shared_ptr<TaskProbe<CleanupPipeline::Outcome>>& outcome)
    {
        settle(clock, 20s, 50ms);
        EXPECT_TRUE(pumpUntil([&] { return outcome->done; }));
        EXPECT_EQ(client->running, 0);
        EXPECT_EQ(clock.pendingTimers(), 0);
        return outcome->value.value_or(CleanupPipeline::Outcome{});
    }
};

const QString numbers = u"we ship 3 builds on friday and then we test them all"_s;

TEST(FullRewriteRunTest, RepairedRewriteIsTyped)
{
    RewriteRun run;
    run.on(u"rewrite s1"_s, u"We ship 4 builds on Friday, and then we test them all."_s);
    run.on(u"repair s1"_s, u"We ship 3 builds on Friday, and then we test them all."_s);
    run.on(u"verify s1"_s, u"PASS"_s);
    run.on(u"light s1"_s, u"We ship 3 builds on Friday and then we test them all."_s);
    const auto outcome = run.finish(run.start(numbers));
    EXPECT_EQ(outcome.text, u"We ship 3 builds on Friday, and then we test them all."_s);
    EXPECT_TRUE(outcome.usedLLM);
    EXPECT_FALSE(outcome.lastError);
    EXPECT_TRUE(outcome.note.contains(u"rewrite=1"_s)) << outcome.note.toStdString();
    EXPECT_TRUE(run.client->labels().contains(u"repair s1"_s));
}

// A rewrite that fails its checks, repaired or not, is never typed: the
// light text or the user's own words stand in.
TEST(FullRewriteRunTest, RejectedRewriteIsNeverTyped)
{
    struct Row {
        const char* name;
        std::optional<QString> repair;
        std::optional<QString> light;
        QString typed;
    };
    const Row rows[] = {
        {"repair still wrong, light stands", u"We ship 5 builds on Friday, and then we test them all."_s,
         u"We ship 3 builds on Friday and then we test them all."_s,
         u"We ship 3 builds on Friday and then we test them all."_s},
        {"repair fails, light fails", std::nullopt, std::nullopt, u"3 builds on"_s},
    };
    for (const Row& row : rows) {
        RewriteRun run;
        run.on(u"rewrite s1"_s, u"We ship 4 builds on Friday, and then we test them all."_s);
        if (row.repair)
            run.on(u"repair s1"_s, *row.repair);
        if (row.light)
            run.on(u"light s1"_s, *row.light);
        const auto outcome = run.finish(run.start(numbers));
        EXPECT_TRUE(outcome.text.contains(row.typed)) << row.name << ": " << outcome.text.toStdString();
        EXPECT_FALSE(outcome.text.contains(u"4"_s) || outcome.text.contains(u"5"_s)) << row.name;
    }
}

// Each call answers after 100 ms, so cancelling at 50 ms, 150 ms, ... lands in
// every await point of the run in turn: the rewrite call, the verifier of the
// locally fixed or unverified text, the repair call (beside the candidate's
// own check) and the verifier of the repaired text.
TEST(FullRewriteRunTest, CancellationAtEveryAwaitPointLeavesNothingRunning)
{
    struct Scenario {
        const char* name;
        QString language;
        QString raw;
        QHash<QString, QString> replies;
    };
    const Scenario scenarios[] = {
        {"register fix then repair",
         u"fr"_s,
         u"je sais pas pour nous c'est bon"_s,
         {{u"rewrite s1"_s, u"Je ne sais pas, pour nous c'est bon."_s},
          {u"verify s1"_s, u"FAIL: fact: “c'est bon” became a question"_s},
          {u"repair s1"_s, u"Je sais pas, pour nous, c'est bon."_s}}},
        {"unverified candidate repaired",
         u"en"_s,
         u"I think we should wait for the new build before we ship it"_s,
         {{u"rewrite s1"_s, u"We should wait for the new build before we ship it."_s},
          {u"verify s1"_s, u"PASS"_s},
          {u"repair s1"_s, u"I think we should wait for the new build before we ship it."_s}}},
    };
    QSet<QString> interrupted;
    for (const Scenario& scenario : scenarios) {
        for (int k = -1; k < 6; ++k) {
            RewriteRun run(scenario.language);
            for (auto it = scenario.replies.begin(); it != scenario.replies.end(); ++it)
                run.on(it.key(), it.value());
            run.on(u"light s1"_s, scenario.raw);
            if (k < 0)
                run.cancel.cancel();
            auto outcome = run.start(scenario.raw);
            if (k >= 0) {
                settle(run.clock, std::chrono::milliseconds(50 + 100 * k));
                if (outcome->done)
                    break;
                // Every call lasts 100 ms: the ones started since then are running.
                for (const auto& [label, at] : run.started)
                    if (run.clock.uptime() - at < 100ms)
                        interrupted.insert(label);
                run.cancel.cancel();
            }
            run.finish(outcome);
            EXPECT_TRUE(outcome->failedWith<CancellationError>()) << scenario.name << " at " << k;
        }
    }
    for (const char* label : {"rewrite s1", "verify s1", "repair s1"})
        EXPECT_TRUE(interrupted.contains(QString::fromLatin1(label))) << label;
}

}
