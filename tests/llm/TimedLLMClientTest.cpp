// The timing wrapper of model calls: what it reads out of a call label, and
// that it changes nothing about a call while reporting one sample per call.
#include "llm/TimedLLMClient.h"
#include "core/async/CancellationSource.h"
#include "core/async/Sleep.h"
#include "core/error/CancellationError.h"
#include "core/time/VirtualClock.h"
#include "llm/HedgedRequest.h"
#include "net/NetworkError.h"
#include "product/LLMError.h"

#include "llm/RecordingCallObserver.h"
#include "support/EventLoopPump.h"
#include "support/TaskProbe.h"
#include "support/TextTestPrinters.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Answers "<operation>:<user>" after 200 ms, or fails with `error`.
class SlowClient : public LLMClient {
public:
    explicit SlowClient(Clock& clock, bool concurrent = false)
        : m_clock(clock)
        , m_concurrent(concurrent)
    {
    }
    QString name() const override { return QStringLiteral("slow"); }
    bool supportsConcurrentRequests() const override { return m_concurrent; }
    QCoro::Task<QString> complete(LLMRequest request, LLMCallContext context = {}) const override
    {
        return answer(QStringLiteral("complete"), request, context);
    }
    QCoro::Task<QString> completeDeterministic(LLMRequest request, LLMCallContext context = {}) const override
    {
        return answer(QStringLiteral("deterministic"), request, context);
    }
    QCoro::Task<QString> completeVerifier(LLMRequest request, bool allowStreaming,
                                          LLMCallContext context = {}) const override
    {
        return answer(allowStreaming ? QStringLiteral("verifier-stream") : QStringLiteral("verifier"), request,
                      context);
    }

    std::exception_ptr error;
    // Ends with its own answer or error even after the call was cancelled.
    bool ignoresCancellation = false;
    mutable int calls = 0;

private:
    QCoro::Task<QString> answer(QString operation, LLMRequest request, LLMCallContext context) const
    {
        ++calls;
        auto wait = Async::sleep(m_clock, 200ms, ignoresCancellation ? CancellationToken() : context.cancellation);
        co_await wait;
        if (error)
            std::rethrow_exception(error);
        co_return operation + QLatin1Char(':') + request.user;
    }

    Clock& m_clock;
    bool m_concurrent;
};

LLMRequest request(const QString& user)
{
    LLMRequest r;
    r.system = QStringLiteral("system");
    r.user = user;
    r.maxTokens = 64;
    r.timeout = 15s;
    return r;
}

struct Rig {
    VirtualClock clock;
    std::shared_ptr<SlowClient> base = std::make_shared<SlowClient>(clock);
    std::shared_ptr<RecordingCallObserver> observer = std::make_shared<RecordingCallObserver>(&clock);
    std::shared_ptr<const LLMClient> client = timed(base, observer);

    void advance(Clock::Duration by)
    {
        QCoreApplication::processEvents();
        clock.advance(by);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
};

LLMCallContext labelled(const QString& label)
{
    LLMCallContext context;
    context.label = label;
    return context;
}

}

TEST(TimedLLMClientTest, ReadsKindSectionAndHedgeOutOfTheLabel)
{
    using L = CallSample::Label;
    const QString hedge = CallSample::hedgeSuffix;
    const struct {
        std::optional<QString> label;
        L expected;
    } cases[] = {
        {QStringLiteral("rewrite s1"), {CallKind::rewrite, 1, false}},
        {QStringLiteral("verify s12") + hedge, {CallKind::verify, 12, true}},
        {QStringLiteral("light s1") + hedge + hedge, {CallKind::light, 1, true}},
        {QStringLiteral("repair s9999"), {CallKind::repair, 9999, false}},
        {QStringLiteral("clean s+3"), {CallKind::clean, 3, false}},
        {std::nullopt, {CallKind::other, std::nullopt, false}},
        {QStringLiteral("request") + hedge, {CallKind::other, std::nullopt, true}},
        {QStringLiteral("rewrite s1 extra"), {CallKind::other, std::nullopt, false}},
        {QStringLiteral("rewrite"), {CallKind::other, std::nullopt, false}},
        {QStringLiteral("translate s1"), {CallKind::other, std::nullopt, false}},
        {QStringLiteral("Rewrite s1"), {CallKind::other, std::nullopt, false}},
        {QStringLiteral("other s1"), {CallKind::other, std::nullopt, false}},
        {QStringLiteral("rewrite s0"), {CallKind::other, std::nullopt, false}},
        {QStringLiteral("rewrite s10000"), {CallKind::other, std::nullopt, false}},
        {QStringLiteral("rewrite s-1"), {CallKind::other, std::nullopt, false}},
        {QStringLiteral("rewrite s"), {CallKind::other, std::nullopt, false}},
        {QStringLiteral("rewrite t1"), {CallKind::other, std::nullopt, false}},
        {QStringLiteral("rewrite  s1"), {CallKind::other, std::nullopt, false}},
        {QStringLiteral("rewrite s1x"), {CallKind::other, std::nullopt, false}},
        {QStringLiteral("rewrite s\t1"), {CallKind::other, std::nullopt, false}},
        {QStringLiteral("verify s2") + hedge, {CallKind::verify, 2, true}},
        {QStringLiteral("verify s2 (hedge) x"), {CallKind::other, std::nullopt, false}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CallSample::parse(c.label), c.expected) << c.label.value_or(QStringLiteral("<none>")).toStdString();
}

TEST(TimedLLMClientTest, WrapsOnlyWithAnObserverAndForwardsWhatTheClientIs)
{
    VirtualClock clock;
    for (const bool concurrent : {true, false}) {
        auto base = std::make_shared<SlowClient>(clock, concurrent);
        EXPECT_EQ(timed(base, nullptr), base);
        const auto wrapped = timed(base, std::make_shared<RecordingCallObserver>(&clock));
        EXPECT_NE(wrapped, base);
        EXPECT_EQ(wrapped->name(), QStringLiteral("slow"));
        EXPECT_EQ(wrapped->supportsConcurrentRequests(), concurrent);
        EXPECT_FALSE(wrapped->isAccountService());
    }
}

TEST(TimedLLMClientTest, EachOperationReachesTheSameOperationOnceAndIsTimed)
{
    Rig rig;
    auto plain = probe(rig.client->complete(request(QStringLiteral("a")), labelled(QStringLiteral("rewrite s1"))));
    rig.advance(50ms);
    auto exact
        = probe(rig.client->completeDeterministic(request(QStringLiteral("b")), labelled(QStringLiteral("repair s2"))));
    auto verifier = probe(
        rig.client->completeVerifier(request(QStringLiteral("c")), false, labelled(QStringLiteral("verify s3"))));
    EXPECT_TRUE(rig.observer->samples().isEmpty()) << "a sample is recorded only once its call has ended";
    rig.advance(150ms);
    rig.advance(50ms);
    ASSERT_TRUE(plain->done && exact->done && verifier->done);
    EXPECT_EQ(*plain->value, QStringLiteral("complete:a"));
    EXPECT_EQ(*exact->value, QStringLiteral("deterministic:b"));
    EXPECT_EQ(*verifier->value, QStringLiteral("verifier:c")) << "a non-streaming request stays non-streaming";
    EXPECT_EQ(rig.base->calls, 3);

    const auto samples = rig.observer->samples();
    ASSERT_EQ(samples.size(), 3);
    const auto ms = [](std::uint64_t ns) { return ns / 1'000'000; };
    EXPECT_EQ(samples[0].kind, CallKind::rewrite);
    EXPECT_EQ(samples[0].section, 1);
    EXPECT_EQ(ms(samples[0].end.uptime - samples[0].start.uptime), 200u);
    EXPECT_EQ(samples[1].kind, CallKind::repair);
    EXPECT_EQ(ms(samples[1].start.uptime), 50u);
    EXPECT_EQ(samples[2].kind, CallKind::verify);
    for (const auto& sample : samples) {
        EXPECT_EQ(sample.outcome, CallOutcome::success);
        EXPECT_FALSE(sample.hidden);
    }
}

TEST(TimedLLMClientTest, AFailedOrCancelledCallRethrowsTheClientsErrorAndIsRecordedAsSuch)
{
    const struct {
        std::exception_ptr error;
        bool cancelCall;
        CallOutcome outcome;
    } cases[] = {
        {std::make_exception_ptr(LLMError::http(500, QStringLiteral("boom"))), false, CallOutcome::failure},
        {std::make_exception_ptr(CancellationError()), false, CallOutcome::cancelled},
        {nullptr, true, CallOutcome::cancelled},
        // Whatever a call whose cancellation fired ends with, it was cancelled.
        {std::make_exception_ptr(LLMError::http(500, QStringLiteral("late"))), true, CallOutcome::cancelled},
    };
    for (const auto& c : cases) {
        Rig rig;
        rig.base->error = c.error;
        rig.base->ignoresCancellation = c.cancelCall && c.error;
        CancellationSource cancel;
        auto context = labelled(QStringLiteral("light s4"));
        context.cancellation = cancel.token();
        auto call = probe(rig.client->complete(request(QStringLiteral("x")), context));
        rig.advance(100ms);
        if (c.cancelCall)
            cancel.cancel();
        rig.advance(100ms);
        rig.advance(100ms);
        ASSERT_TRUE(call->done);
        ASSERT_TRUE(call->error);
        if (c.cancelCall && !c.error) {
            EXPECT_TRUE(call->failedWith<CancellationError>());
        } else {
            EXPECT_TRUE(call->failedWith<AppError>());
            try {
                std::rethrow_exception(call->error);
            } catch (const AppError& thrown) {
                try {
                    std::rethrow_exception(c.error);
                } catch (const AppError& original) {
                    EXPECT_EQ(thrown.code(), original.code());
                }
            }
        }
        const auto samples = rig.observer->samples();
        ASSERT_EQ(samples.size(), 1);
        EXPECT_EQ(samples[0].outcome, c.outcome);
        EXPECT_EQ(samples[0].kind, CallKind::light);
        EXPECT_EQ(samples[0].section, 4);
    }
}

TEST(TimedLLMClientTest, BothCopiesOfAHedgedRequestAreRecordedTheLoserAsCancelled)
{
    Rig rig;
    // Every copy takes 200 ms: the duplicate starts at 150 ms, the original
    // answers at 200 ms and the duplicate is cancelled.
    auto hedged = probe(HedgedRequest::run(
        rig.clock, std::chrono::duration<double>(0.15), labelled(QStringLiteral("rewrite s2")),
        [&](LLMCallContext context) { return rig.client->complete(request(QStringLiteral("h")), context); }));
    rig.advance(150ms);
    rig.advance(50ms);
    ASSERT_TRUE(pumpUntil([&] { return hedged->done && rig.observer->samples().size() == 2; }));
    ASSERT_TRUE(hedged->value);
    EXPECT_EQ(hedged->value->winner, HedgedRequest::Winner::original);
    const auto samples = rig.observer->samples();
    ASSERT_EQ(samples.size(), 2);
    EXPECT_EQ(samples[0],
              CallSample::fromLabel(QStringLiteral("rewrite s2"), samples[0].start, samples[0].end,
                                    CallOutcome::success, false));
    EXPECT_EQ(samples[1].kind, CallKind::rewrite);
    EXPECT_EQ(samples[1].section, 2);
    EXPECT_TRUE(samples[1].hedge);
    EXPECT_EQ(samples[1].outcome, CallOutcome::cancelled);
}
