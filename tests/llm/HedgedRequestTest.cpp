#include "llm/HedgedRequest.h"
#include "core/async/Sleep.h"
#include "core/error/CancellationError.h"
#include "core/time/VirtualClock.h"
#include "net/NetworkError.h"
#include "product/LLMError.h"

#include "LLMTestSupport.h"
#include "support/EventLoopPump.h"
#include "support/TaskProbe.h"
#include "support/TextTestPrinters.h"

using namespace std::chrono_literals;

namespace {

// One scripted copy: how long it takes and how it ends.
struct Copy {
    Clock::Duration takes;
    std::exception_ptr error; // none: succeeds with its label
};

class HedgedRequestTest : public LLMTest {
protected:
    VirtualClock clock;
    LoggedLines log;
    std::vector<Copy> script;
    QStringList started;
    QStringList cancelled;

    auto operation()
    {
        return [this](LLMCallContext context) -> QCoro::Task<QString> {
            const auto index = started.size();
            const QString label = context.labelOrDefault();
            started.append(label);
            const Copy copy = script.at(index);
            try {
                auto wait = Async::sleep(clock, copy.takes, context.cancellation);
                co_await wait;
            } catch (const CancellationError&) {
                cancelled.append(label);
                throw;
            }
            if (copy.error)
                std::rethrow_exception(copy.error);
            co_return label;
        };
    }
    auto run(std::optional<std::chrono::duration<double>> after, LLMCallContext context = {})
    {
        return probe(HedgedRequest::run(clock, after, context, operation()));
    }
    template <typename T>
    QString errorCode(const std::shared_ptr<TaskProbe<T>>& call)
    {
        try {
            std::rethrow_exception(call->error);
        } catch (const AppError& e) {
            return e.code();
        }
    }
};

const auto timeout = [] { return std::make_exception_ptr(NetworkError(NetworkError::Kind::timedOut)); };
const auto cancellation = [] { return std::make_exception_ptr(CancellationError()); };
const auto http = [] { return std::make_exception_ptr(LLMError::http(500, {})); };

}

TEST_F(HedgedRequestTest, WithoutADelayTheRequestRunsOnce)
{
    using Delay = std::optional<std::chrono::duration<double>>;
    for (Delay after : {Delay(), Delay(0s), Delay(-1s)}) {
        script = {{5s, http()}};
        started.clear();
        auto call = run(after);
        clock.advance(5s);
        ASSERT_TRUE(call->done);
        EXPECT_EQ(errorCode(call), QStringLiteral("http"));
        EXPECT_EQ(started.size(), 1);
    }
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST_F(HedgedRequestTest, AnAnswerBeforeTheDelaySendsNoDuplicate)
{
    script = {{1s, nullptr}};
    auto call = run(HedgedRequest::verifierDelay);
    clock.advance(1s);
    ASSERT_TRUE(pumpUntil([&] { return call->done; }));
    EXPECT_EQ(call->value->value, QStringLiteral("request"));
    EXPECT_FALSE(call->value->winner);
    clock.advance(1s);
    EXPECT_EQ(started.size(), 1);
    EXPECT_EQ(clock.pendingTimers(), 0);
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST_F(HedgedRequestTest, TheFirstSuccessWinsAndTheLoserIsCancelled)
{
    LLMCallContext context;
    context.label = QStringLiteral("rewrite s3");
    script = {{10s, nullptr}, {1s, nullptr}};
    auto duplicateWins = run(HedgedRequest::rewriteDelay, context);
    clock.advance(1800ms);
    EXPECT_EQ(started, (QStringList{QStringLiteral("rewrite s3"), QStringLiteral("rewrite s3 (hedge)")}));
    clock.advance(1s);
    ASSERT_TRUE(pumpUntil([&] { return duplicateWins->done; }));
    EXPECT_EQ(duplicateWins->value->winner, HedgedRequest::Winner::duplicate);
    EXPECT_EQ(cancelled, QStringList{QStringLiteral("rewrite s3")});
    EXPECT_EQ(log.lines(),
              (QStringList{QStringLiteral("LLM hedge rewrite s3: no answer after 1800 ms, sent a duplicate"),
                           QStringLiteral("LLM hedge rewrite s3: hedged: winner=duplicate after 2800 ms")}));

    script = {{2s, nullptr}, {5s, nullptr}};
    started.clear();
    cancelled.clear();
    auto originalWins = run(std::chrono::duration<double>(1.2345));
    clock.advance(2s);
    ASSERT_TRUE(pumpUntil([&] { return originalWins->done; }));
    EXPECT_EQ(originalWins->value->winner, HedgedRequest::Winner::original);
    EXPECT_EQ(originalWins->value->value, QStringLiteral("request"));
    EXPECT_EQ(cancelled, QStringList{QStringLiteral("request (hedge)")});
    EXPECT_EQ(log.lines().mid(2),
              (QStringList{QStringLiteral("LLM hedge request: no answer after 1234 ms, sent a duplicate"),
                           QStringLiteral("LLM hedge request: hedged: winner=original after 2000 ms")}));
}

TEST_F(HedgedRequestTest, FailuresAreNotRetriedAndTheRealErrorWins)
{
    // A failure before the delay ends the run: no duplicate.
    script = {{1s, http()}};
    auto early = run(1.5s);
    clock.advance(1s);
    ASSERT_TRUE(pumpUntil([&] { return early->done; }));
    EXPECT_EQ(errorCode(early), QStringLiteral("http"));
    clock.advance(1s);
    EXPECT_EQ(started.size(), 1);

    // First copy times out, then the duplicate is cancelled: the time-out is thrown.
    script = {{1s, http()}, {2s, timeout()}, {2s, cancellation()}};
    auto timedOut = run(1s);
    clock.advance(3s);
    ASSERT_TRUE(pumpUntil([&] { return timedOut->done; }));
    EXPECT_EQ(errorCode(timedOut), QStringLiteral("timedOut"));

    // First copy cancelled, duplicate fails for real: the real failure is thrown.
    script.push_back({2s, cancellation()});
    script.push_back({2s, http()});
    auto real = run(1s);
    clock.advance(3s);
    ASSERT_TRUE(pumpUntil([&] { return real->done; }));
    EXPECT_EQ(errorCode(real), QStringLiteral("http"));
}

TEST_F(HedgedRequestTest, ACancelledCallerSendsNoDuplicate)
{
    CancellationSource caller;
    LLMCallContext context;
    context.cancellation = caller.token();
    script = {{10s, nullptr}};
    auto call = run(1.2s, context);
    clock.advance(1s);
    caller.cancel();
    ASSERT_TRUE(pumpUntil([&] { return call->done; }));
    EXPECT_TRUE(call->failedWith<CancellationError>());
    clock.advance(10s);
    EXPECT_EQ(started.size(), 1);
    EXPECT_TRUE(log.lines().isEmpty());
}
