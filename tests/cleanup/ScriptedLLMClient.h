#pragma once
// A language-model client for pipeline tests: each call is answered by a
// script (text, error or silence) after a delay on the test's clock, and
// honours its cancellation. It records every call and counts the calls
// still running, so a test can check that nothing outlived a run.
#include "core/async/Sleep.h"
#include "core/error/CancellationError.h"
#include "core/time/VirtualClock.h"
#include "llm/LLMClient.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <algorithm>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

struct ScriptedReply {
    QString text;
    std::chrono::milliseconds after{0};
    std::exception_ptr error;
    bool never = false; // no answer until cancelled

    static ScriptedReply answer(QString text, std::chrono::milliseconds after = std::chrono::milliseconds(0))
    {
        return {std::move(text), after, nullptr, false};
    }
    static ScriptedReply failure(std::exception_ptr error,
                                 std::chrono::milliseconds after = std::chrono::milliseconds(0))
    {
        return {QString(), after, std::move(error), false};
    }
    static ScriptedReply silence() { return {QString(), std::chrono::milliseconds(0), nullptr, true}; }
};

struct ScriptedCall {
    QString label;
    LLMRequest request;
};

class ScriptedLLMClient : public LLMClient {
public:
    using Script = std::function<ScriptedReply(const ScriptedCall&)>;

    ScriptedLLMClient(Clock& clock, Script script, bool concurrent = true)
        : m_clock(clock)
        , m_script(std::move(script))
        , m_concurrent(concurrent)
    {
    }

    QString name() const override { return QStringLiteral("scripted"); }
    bool supportsConcurrentRequests() const override { return m_concurrent; }

    QCoro::Task<QString> complete(LLMRequest request, LLMCallContext context = {}) const override
    {
        ScriptedCall call{context.labelOrDefault(), request};
        calls.append(call);
        const ScriptedReply reply = m_script(call);
        ++running;
        bool cancelled = false;
        try {
            context.cancellation.throwIfCancelled();
            if (reply.never)
                co_await Async::sleep(m_clock, std::chrono::hours(24 * 365), context.cancellation);
            else if (reply.after.count() > 0)
                co_await Async::sleep(m_clock, reply.after, context.cancellation);
        } catch (const CancellationError&) {
            cancelled = true;
        }
        --running;
        if (cancelled) {
            ++cancellations;
            throw CancellationError();
        }
        if (reply.error)
            std::rethrow_exception(reply.error);
        co_return reply.text;
    }

    QList<QString> labels() const
    {
        QList<QString> out;
        for (const auto& call : calls)
            out.append(call.label);
        return out;
    }

    mutable QList<ScriptedCall> calls;
    mutable int running = 0;
    mutable int cancellations = 0;

private:
    Clock& m_clock;
    Script m_script;
    bool m_concurrent;
};

// Moves the test clock forward in small steps and lets the event loop run
// after each, so work resumed through the loop (a cancelled sleep, a task
// started by an event) schedules its timers at the right moment.
inline void settle(VirtualClock& clock, Clock::Duration by, Clock::Duration step = std::chrono::milliseconds(10))
{
    QCoreApplication::processEvents();
    while (by > Clock::Duration::zero()) {
        const auto now = std::min(by, step);
        clock.advance(now);
        by -= now;
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
}
