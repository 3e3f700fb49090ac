// The verdict race: the rewrite-check service against the model verifier,
// and the verifier request's deadline and single retry, on the virtual clock.
#include "cleanup/pipeline/ConcurrentVerification.h"
#include "core/async/Sleep.h"
#include "core/error/CancellationError.h"
#include "core/time/VirtualClock.h"
#include "llm/VynDeciding.h"
#include "net/NetworkError.h"

#include "cleanup/ScriptedLLMClient.h"
#include "llm/LLMTestSupport.h"
#include "support/EventLoopPump.h"
#include "support/TaskProbe.h"
#include "support/TextTestPrinters.h"

#include <gtest/gtest.h>

using namespace LongTextProcessing;
using namespace std::chrono_literals;

namespace {

class ScriptedService : public VynDeciding {
public:
    ScriptedService(Clock& clock, std::optional<VynRewriteCheck::Verdict> verdict, std::chrono::milliseconds after)
        : m_clock(clock)
        , m_verdict(std::move(verdict))
        , m_after(after)
    {
    }
    QCoro::Task<std::optional<VynRewriteCheck::Verdict>> rewriteVerdict(QString, QString, QStringList,
                                                                        CancellationToken token) override
    {
        ++running;
        try {
            co_await Async::sleep(m_clock, m_after, token);
        } catch (const CancellationError&) {
            --running;
            co_return std::nullopt;
        }
        --running;
        co_return m_verdict;
    }
    QCoro::Task<std::optional<double>> needsEditProbability(QString, CancellationToken) override
    {
        co_return std::nullopt;
    }
    void prewarm() override { }
    int running = 0;

private:
    Clock& m_clock;
    std::optional<VynRewriteCheck::Verdict> m_verdict;
    std::chrono::milliseconds m_after;
};

VynRewriteCheck::Verdict verdict(VynRewriteCheck::Decision decision, QMap<QString, double> probabilities = {})
{
    VynRewriteCheck::Verdict v;
    v.decision = decision;
    v.probabilities = std::move(probabilities);
    return v;
}

struct Verification {
    VirtualClock clock;
    std::shared_ptr<ScriptedLLMClient> client;
    CleanupOptions options;
    Attempt base;

    explicit Verification(ScriptedLLMClient::Script script)
        : client(std::make_shared<ScriptedLLMClient>(clock, std::move(script)))
    {
        options.clock = &clock;
        options.timeout = 15s;
        base.status = Status::accepted;
        base.text = QStringLiteral("The build passed on Monday.");
        base.callMs = 900;
        base.hedge = QStringLiteral("original");
    }
    auto race(std::shared_ptr<VynDeciding> service)
    {
        return probe(verifyConcurrently(base, 1, QStringLiteral("the build passed on monday"), *base.text, service,
                                        options, client));
    }
};

}

TEST(ConcurrentVerificationTest, DecisiveServiceAnswerCancelsTheVerifier)
{
    Verification v([](const ScriptedCall&) { return ScriptedReply::answer(QStringLiteral("PASS"), 2s); });
    auto service = std::make_shared<ScriptedService>(v.clock, verdict(VynRewriteCheck::Decision::accept), 150ms);
    auto run = v.race(service);
    settle(v.clock, 150ms);
    ASSERT_TRUE(pumpUntil([&] { return run->done; }));
    const Attempt& a = *run->value;
    EXPECT_EQ(a.status, Status::accepted);
    EXPECT_EQ(a.reason, QStringLiteral("vyn:accept"));
    EXPECT_EQ(a.decision, QStringLiteral("vyn-accept"));
    EXPECT_EQ(a.vynCheck, QStringLiteral("accept"));
    EXPECT_EQ(a.vynMs, 150);
    EXPECT_EQ(a.verifierMs, 150);
    EXPECT_FALSE(a.verifierReply);
    EXPECT_EQ(v.client->cancellations, 1);
    EXPECT_EQ(v.client->running, 0);
    EXPECT_EQ(v.clock.pendingTimers(), 0);
}

TEST(ConcurrentVerificationTest, OutcomesOfTheRace)
{
    using D = VynRewriteCheck::Decision;
    const auto providerError = std::make_exception_ptr(NetworkError(NetworkError::Kind::cannotConnectToHost));
    struct Case {
        const char* name;
        std::optional<VynRewriteCheck::Verdict> service;
        std::chrono::milliseconds serviceAfter;
        ScriptedReply verifier;
        Status status;
        QString reason;
        QString decision;
        QString vynCheck;
    };
    const QList<Case> cases{
        {"reject with violation", verdict(D::reject, {{QStringLiteral("changed_fact"), 0.9}}), 100ms,
         ScriptedReply::answer(QStringLiteral("PASS"), 1s), Status::rejected, QStringLiteral("vyn:reject:changed_fact"),
         QStringLiteral("vyn-reject"), QStringLiteral("reject")},
        {"reject without violation", verdict(D::reject), 100ms, ScriptedReply::answer(QStringLiteral("PASS"), 1s),
         Status::rejected, QStringLiteral("vyn:reject"), QStringLiteral("vyn-reject"), QStringLiteral("reject")},
        {"uncertain defers", verdict(D::uncertain), 100ms, ScriptedReply::answer(QStringLiteral("PASS"), 1s),
         Status::accepted, QStringLiteral("verifier:pass"), QStringLiteral("gpt"), QStringLiteral("uncertain")},
        {"verifier first", verdict(D::accept), 2s, ScriptedReply::answer(QStringLiteral("PASS"), 500ms),
         Status::accepted, QStringLiteral("verifier:pass"), QStringLiteral("gpt"), QStringLiteral("cancelled")},
        {"verifier error then reject", verdict(D::reject), 1s, ScriptedReply::failure(providerError, 100ms),
         Status::rejected, QStringLiteral("vyn:reject"), QStringLiteral("vyn-reject"), QStringLiteral("reject")},
        {"verifier error then nothing", std::nullopt, 1s, ScriptedReply::failure(providerError, 100ms), Status::failed,
         QStringLiteral("provider-error"), QStringLiteral("gpt"), QStringLiteral("unavailable")},
    };
    for (const auto& c : cases) {
        Verification v([&c](const ScriptedCall&) { return c.verifier; });
        // Non-interactive, so a failed first request retries only with budget left: keep it short.
        v.options.tuning.verifierDeadline = 1500ms;
        auto run = v.race(std::make_shared<ScriptedService>(v.clock, c.service, c.serviceAfter));
        settle(v.clock, 5s);
        ASSERT_TRUE(pumpUntil([&] { return run->done; })) << c.name;
        const Attempt& a = *run->value;
        EXPECT_EQ(a.status, c.status) << c.name;
        EXPECT_EQ(a.reason, c.reason) << c.name;
        EXPECT_EQ(a.decision, c.decision) << c.name;
        EXPECT_EQ(a.vynCheck, c.vynCheck) << c.name;
        EXPECT_EQ(a.text, v.base.text) << c.name;
        EXPECT_EQ(v.client->running, 0) << c.name;
        EXPECT_EQ(v.clock.pendingTimers(), 0) << c.name;
    }
}

TEST(ConcurrentVerificationTest, VerifierDeadlineAndOneRetry)
{
    LoggedLines log;
    const auto providerError = std::make_exception_ptr(NetworkError(NetworkError::Kind::cannotConnectToHost));
    // Interactive: 2.5 s budget. An error at 0.8 s retries within 1.7 s, streaming off.
    {
        int call = 0;
        Verification v([&](const ScriptedCall&) {
            return ++call == 1 ? ScriptedReply::failure(providerError, 800ms)
                               : ScriptedReply::answer(QStringLiteral("PASS"));
        });
        v.options.interactive = true;
        auto run = probe(requestVerdict(1, QStringLiteral("a b"), QStringLiteral("A b."), v.options, v.client));
        settle(v.clock, 800ms);
        ASSERT_TRUE(pumpUntil([&] { return run->done; }));
        ASSERT_TRUE(run->value);
        EXPECT_TRUE(run->value->first.accepted);
        ASSERT_EQ(v.client->calls.size(), 2);
        EXPECT_DOUBLE_EQ(v.client->calls[0].request.timeout.count(), 3.5);
        EXPECT_NEAR(v.client->calls[1].request.timeout.count(), 2.7, 1e-9);
        EXPECT_EQ(log.starting(QStringLiteral("Cleanup section 1: verifier provider error")),
                  QStringList{QStringLiteral("Cleanup section 1: verifier provider error, one retry within 1700ms")});
    }
    // An error at 1.6 s leaves 0.9 s: no retry.
    {
        Verification v([&](const ScriptedCall&) { return ScriptedReply::failure(providerError, 1600ms); });
        v.options.interactive = true;
        auto run = probe(requestVerdict(1, QStringLiteral("a b"), QStringLiteral("A b."), v.options, v.client));
        settle(v.clock, 1600ms);
        ASSERT_TRUE(pumpUntil([&] { return run->done; }));
        EXPECT_TRUE(run->failedWith<NetworkError>());
        EXPECT_EQ(v.client->calls.size(), 1);
    }
    // The deadline itself is never retried; it shows as "verifier-timeout".
    {
        Verification v([](const ScriptedCall&) { return ScriptedReply::silence(); });
        v.options.interactive = true;
        auto run
            = v.race(std::make_shared<ScriptedService>(v.clock, verdict(VynRewriteCheck::Decision::uncertain), 10ms));
        settle(v.clock, 2500ms);
        ASSERT_TRUE(pumpUntil([&] { return run->done; }));
        EXPECT_EQ(run->value->status, Status::failed);
        EXPECT_EQ(run->value->reason, QStringLiteral("verifier-timeout"));
        EXPECT_EQ(run->value->decision, QStringLiteral("gpt"));
        EXPECT_EQ(v.client->calls.size(), 1);
        EXPECT_EQ(v.client->running, 0);
    }
}
