#pragma once
// Single-flight work: one underlying task that any number of callers await.
// The work starts when the SharedTask is created and runs to its end whoever
// waits; a waiter whose own token is cancelled stops waiting (with
// CancellationError) without disturbing the work or the other waiters. Only
// cancel() cancels the work itself, through the token it was started with;
// every waiter then gets the work's own outcome.
//
// Copies share the same work. The work, its waiters and cancel() belong to
// the thread that created it. T must be copyable: each waiter gets a copy.
#include "core/async/CancellationSource.h"
#include "core/async/Continuation.h"
#include "core/async/WakeOnCancel.h"

#include <QCoro/QCoroTask>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

namespace Async {

template <typename T>
class SharedTask {
    static_assert(std::is_void_v<T> || std::is_copy_constructible_v<T>, "SharedTask results are copied to each waiter");
    using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    struct State {
        CancellationSource source;
        bool finished = false;
        std::optional<Stored> value;
        std::exception_ptr error;
        std::vector<Continuation<void>::Resumer> waiters;
    };

public:
    SharedTask() = default;
    // `work` is a callable taking a CancellationToken and returning QCoro::Task<T>.
    template <typename F>
    explicit SharedTask(F work)
        : m_state(std::make_shared<State>())
    {
        drive(m_state, std::move(work));
    }

    bool isValid() const { return m_state != nullptr; }
    bool isFinished() const { return m_state && m_state->finished; }

    // The work's result (or its error). Throws CancellationError when `token`
    // is cancelled first; the work carries on.
    QCoro::Task<T> wait(CancellationToken token = {}) const
    {
        auto state = m_state; // the handle may go away while we wait
        token.throwIfCancelled();
        if (!state->finished) {
            Continuation<void> ready;
            state->waiters.push_back(ready.resumer());
            auto registration = wakeOnCancel(token, ready.resumer());
            co_await ready;
        }
        if (state->error)
            std::rethrow_exception(state->error);
        // An explicit copy: QCoro's co_return moves from a non-const lvalue,
        // which would empty the result for the next waiter.
        if constexpr (!std::is_void_v<T>)
            co_return T(*state->value);
    }

    void cancel()
    {
        if (m_state)
            m_state->source.cancel();
    }

private:
    // Detached: the driver keeps the state alive until the work has ended,
    // even when every handle is gone.
    template <typename F>
    static QCoro::Task<void> drive(std::shared_ptr<State> state, F work)
    {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await work(state->source.token());
                state->value.emplace();
            } else {
                state->value.emplace(co_await work(state->source.token()));
            }
        } catch (...) {
            state->error = std::current_exception();
        }
        state->finished = true;
        auto waiters = std::move(state->waiters);
        for (const auto& waiter : waiters)
            waiter.resume();
    }

    std::shared_ptr<State> m_state;
};

}
