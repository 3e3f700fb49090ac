// The records of the sectioned cleanup, its deadline race and the mapping
// of failures onto attempts.
#include "cleanup/pipeline/AttemptFailure.h"
#include "cleanup/pipeline/CleanupResult.h"
#include "cleanup/pipeline/LongTextTuning.h"
#include "cleanup/pipeline/SectionDeadlines.h"
#include "core/async/CancellationSource.h"
#include "core/async/Sleep.h"
#include "core/error/CancellationError.h"
#include "core/time/VirtualClock.h"
#include "net/NetworkError.h"

#include "cleanup/ScriptedLLMClient.h"
#include "support/EventLoopPump.h"
#include "support/TaskProbe.h"
#include "support/TextTestPrinters.h"

#include <gtest/gtest.h>
#include <limits>

using namespace LongTextProcessing;
using namespace std::chrono_literals;

namespace {
QCoro::Task<QString> answerAfter(Clock& clock, Clock::Duration after, CancellationToken token, bool* cancelled)
{
    try {
        co_await Async::sleep(clock, after, token);
    } catch (const CancellationError&) {
        *cancelled = true;
        throw;
    }
    co_return QStringLiteral("answer");
}
}

TEST(SectionDeadlineTest, RacesTheOperationOnTheClock)
{
    VirtualClock clock;
    bool cancelled = false;
    auto op = [&](Clock::Duration after) {
        return [&clock, after, &cancelled](CancellationToken token) {
            return answerAfter(clock, after, token, &cancelled);
        };
    };
    // No deadline, zero or negative: no timer.
    for (std::optional<Clock::Duration> none :
         {std::optional<Clock::Duration>(), std::optional<Clock::Duration>(0s), std::optional<Clock::Duration>(-1s)}) {
        auto p = probe(withDeadline(clock, none, op(5s), {}));
        settle(clock, 4s);
        EXPECT_FALSE(p->done);
        settle(clock, 1s);
        ASSERT_TRUE(pumpUntil([&] { return p->done; }));
        EXPECT_EQ(*p->value, QStringLiteral("answer"));
    }
    auto fast = probe(withDeadline(clock, 2500ms, op(1s), {}));
    settle(clock, 1s);
    ASSERT_TRUE(pumpUntil([&] { return fast->done; }));
    EXPECT_EQ(*fast->value, QStringLiteral("answer"));
    EXPECT_EQ(clock.pendingTimers(), 0); // the timer child was cancelled

    auto slow = probe(withDeadline(clock, 2500ms, op(10s), {}));
    settle(clock, 2500ms);
    ASSERT_TRUE(pumpUntil([&] { return slow->done; }));
    EXPECT_TRUE(cancelled);
    ASSERT_TRUE(slow->failedWith<DeadlineExceeded>());
    const auto attempt = failure(slow->error, {});
    EXPECT_EQ(attempt.status, Status::failed);
    EXPECT_EQ(attempt.reason, QStringLiteral("timeout"));
    EXPECT_EQ(attempt.error, QStringLiteral("The model did not answer within 2.5 s"));
    EXPECT_EQ(clock.pendingTimers(), 0);

    CancellationSource caller;
    auto stopped = probe(withDeadline(clock, 2500ms, op(10s), caller.token()));
    caller.cancel();
    ASSERT_TRUE(pumpUntil([&] { return stopped->done; }));
    EXPECT_TRUE(stopped->failedWith<CancellationError>());
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST(SectionDeadlineTest, InteractiveDeadlineAndLightDelay)
{
    // Whole milliseconds: 4.08 s is exactly 4080 ms, not the nearest double.
    EXPECT_EQ(interactiveCallDeadline(QString()), 4s);
    EXPECT_EQ(interactiveCallDeadline(QString(80, QLatin1Char('a'))), 4080ms);
    EXPECT_EQ(interactiveCallDeadline(QString(1800, QLatin1Char('a'))), 5800ms);
    EXPECT_EQ(interactiveCallDeadline(QString(1800, QChar(0x4E2D))), 11200ms);
    EXPECT_EQ(interactiveCallDeadline(QString(3000, QChar(0x4E2D))), 15s);
    EXPECT_EQ(interactiveCallDeadline(QString(11000, QLatin1Char('a'))), 15s);
    EXPECT_EQ(normalizedLightFallbackDelay(-1s), 0s);
    EXPECT_EQ(normalizedLightFallbackDelay(350ms), 350ms);
    EXPECT_EQ(normalizedLightFallbackDelay(7200s), 3600s);
    EXPECT_EQ(normalizedLightFallbackDelay(Clock::Duration::max()), 3600s);
}

TEST(SectionDeadlineTest, FailuresBecomeAttemptsAndOnlyProviderErrorsRetry)
{
    struct Case {
        std::exception_ptr error;
        Status status;
        QString reason;
        bool retryable;
    };
    const QList<Case> cases{
        {std::make_exception_ptr(CancellationError()), Status::cancelled, QString(), false},
        {std::make_exception_ptr(DeadlineExceeded(std::chrono::seconds(15))), Status::failed, QStringLiteral("timeout"),
         false},
        {std::make_exception_ptr(NetworkError(NetworkError::Kind::timedOut)), Status::failed,
         QStringLiteral("provider-error"), false},
        {std::make_exception_ptr(NetworkError(NetworkError::Kind::cannotConnectToHost)), Status::failed,
         QStringLiteral("provider-error"), true},
        {std::make_exception_ptr(std::runtime_error("boom")), Status::failed, QStringLiteral("provider-error"), true},
    };
    for (const auto& c : cases) {
        const auto attempt = failure(c.error, {});
        EXPECT_EQ(attempt.status, c.status) << c.reason.toStdString();
        EXPECT_EQ(attempt.reason, c.reason);
        EXPECT_EQ(attempt.error.has_value(), c.status == Status::failed);
        EXPECT_FALSE(attempt.text || attempt.callMs || attempt.unverified);
        EXPECT_EQ(isRetryableProviderError(c.error, {}), c.retryable) << c.reason.toStdString();
    }
    // A cancelled task files every error as a cancellation.
    CancellationSource cancelled;
    cancelled.cancel();
    const auto boom = std::make_exception_ptr(std::runtime_error("boom"));
    EXPECT_EQ(failure(boom, cancelled.token()).status, Status::cancelled);
    EXPECT_FALSE(isRetryableProviderError(boom, cancelled.token()));
    EXPECT_EQ(DeadlineExceeded(std::chrono::seconds(15)).userText(),
              QStringLiteral("The model did not answer within 15.0 s"));
}

TEST(SectionRecordsTest, DefaultsAndDerivedValues)
{
    const Tuning tuning;
    EXPECT_TRUE(tuning.lightFallback && tuning.paragraphs && tuning.vynRouting && tuning.repair && tuning.layoutFixer);
    EXPECT_FALSE(tuning.layoutHint || tuning.numberedNearVerbatim || tuning.interactive || tuning.rewriteDeadline);
    const auto account = tuning.forAccountService(8s);
    EXPECT_EQ(account.rewriteDeadline, 15s);
    EXPECT_EQ(account.lightDeadline, 15s);
    EXPECT_EQ(account.verifierDeadline, 15s);
    Tuning set;
    set.verifierDeadline = 2500ms;
    EXPECT_EQ(set.forAccountService(30s).verifierDeadline, 2500ms);
    EXPECT_EQ(set.forAccountService(30s).rewriteDeadline, 30s);

    Attempt attempt;
    EXPECT_EQ(attempt.status, Status::notRun);
    EXPECT_TRUE(attempt.reason.isEmpty());
    EXPECT_EQ(attempt.typedText(), std::nullopt);
    attempt.text = QStringLiteral("candidate");
    attempt.hedge = QStringLiteral("duplicate");
    attempt.repair = Repair::started(QStringLiteral("verifier:number"), {QStringLiteral("p")});
    EXPECT_EQ(attempt.repair->status, QStringLiteral("cancelled"));
    EXPECT_EQ(attempt.repair->reason, std::nullopt);
    attempt.repair->text = QStringLiteral("repaired");
    attempt.repair->hedge = QStringLiteral("original");
    EXPECT_EQ(attempt.typedText(), QStringLiteral("candidate"));
    for (const auto* status : {"accepted", "local"}) {
        attempt.repair->status = QString::fromLatin1(status);
        EXPECT_EQ(attempt.typedText(), QStringLiteral("repaired"));
    }
    EXPECT_EQ(attempt.hedges(), (QStringList{QStringLiteral("call:duplicate"), QStringLiteral("repair:original")}));
}

TEST(SectionRecordsTest, SummaryAndReportDictionary)
{
    CleanupResult result;
    EXPECT_EQ(result.tierSummary(), QStringLiteral("clean=0 raw=0"));
    for (const auto* tier : {"rewrite", "rewrite", "local", "local-clean(vyn)"}) {
        SectionReport report;
        report.tier = QString::fromLatin1(tier);
        result.sections.append(report);
    }
    EXPECT_EQ(result.tierSummary(), QStringLiteral("rewrite=2 light=0 local=1 local-clean(vyn)=1"));
    result.fallbackCount = 3;
    result.guardFallbackCount = 1;
    EXPECT_EQ(result.providerFallbackCount(), 2);
    EXPECT_FALSE(result.requiresRecovery());
    result.lastError = QStringLiteral("x");
    EXPECT_TRUE(result.requiresRecovery());

    SectionReport report;
    report.index = 2;
    report.tier = QStringLiteral("clean");
    report.reason = QStringLiteral("ok");
    EXPECT_EQ(report.dictionary().keys(),
              (QStringList{QStringLiteral("reason"), QStringLiteral("section"), QStringLiteral("tier")}));
    report.repairProblems = QStringList();
    report.routerProbability = 0.25;
    report.lightText = QStringLiteral("l");
    const auto map = report.dictionary();
    EXPECT_TRUE(map.contains(QStringLiteral("repairProblems")));
    EXPECT_FALSE(map.contains(QStringLiteral("hedges")));
    EXPECT_EQ(map.value(QStringLiteral("light")).toString(), QStringLiteral("l"));
    EXPECT_EQ(map.value(QStringLiteral("routerProbability")).typeId(), QMetaType::Double);
    EXPECT_EQ(map.value(QStringLiteral("section")).toInt(), 2);
}
