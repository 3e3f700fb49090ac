#pragma once
// A one-shot continuation: turns a callback into something a coroutine can
// co_await. The first resume() (or fail()) decides the outcome; any later one
// is ignored. A Continuation destroyed without having been resumed resumes
// its waiters with CancellationError, or with the error passed to the
// constructor. Resumers (see resumer()) may outlive the Continuation; calls
// through them after its destruction are ignored.
//
// resume/fail may be called from any thread. Each waiter resumes on the thread
// it awaited from: at once when that is the calling thread, otherwise through
// that thread's event loop. Several coroutines may await one continuation when
// T is copyable; each gets a copy.
#include "core/async/ContinuationCore.h"
#include "core/error/CancellationError.h"

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

template <typename T = void>
class Continuation {
    using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
    struct State : detail::ContinuationCore {
        std::optional<Stored> value;
    };

public:
    // A copyable, weak handle for callbacks that might outlive the continuation.
    class Resumer {
    public:
        template <typename... Args>
        bool resume(Args&&... args) const
        {
            auto state = m_state.lock();
            return state && Continuation::resumeState(*state, std::forward<Args>(args)...);
        }
        bool fail(std::exception_ptr error) const
        {
            auto state = m_state.lock();
            return state && state->finishWithError(std::move(error));
        }

    private:
        friend class Continuation;
        explicit Resumer(std::weak_ptr<State> state)
            : m_state(std::move(state))
        {
        }
        std::weak_ptr<State> m_state;
    };

    Continuation()
        : m_state(std::make_shared<State>())
    {
    }
    explicit Continuation(std::exception_ptr abandonError)
        : m_state(std::make_shared<State>())
        , m_abandonError(std::move(abandonError))
    {
    }
    Continuation(Continuation&&) noexcept = default;
    Continuation& operator=(Continuation&& other) noexcept
    {
        if (this != &other) {
            abandon();
            m_state = std::move(other.m_state);
            m_abandonError = std::move(other.m_abandonError);
        }
        return *this;
    }
    ~Continuation() { abandon(); }

    // Returns false when the outcome was already decided.
    template <typename... Args>
    bool resume(Args&&... args)
    {
        auto state = m_state; // a waiter resumed in here may destroy *this
        return state && resumeState(*state, std::forward<Args>(args)...);
    }
    bool fail(std::exception_ptr error)
    {
        auto state = m_state;
        return state && state->finishWithError(std::move(error));
    }
    bool isResumed() const { return m_state && m_state->isFinished(); }
    Resumer resumer() const { return Resumer(m_state); }

    auto operator co_await() const
    {
        struct Awaiter {
            std::shared_ptr<State> state;
            bool await_ready() const { return state->isFinished(); }
            bool await_suspend(std::coroutine_handle<> handle) { return state->addWaiter(handle); }
            T await_resume()
            {
                state->rethrowIfFailed();
                if constexpr (!std::is_void_v<T>) {
                    if constexpr (std::is_copy_constructible_v<T>)
                        return *state->value;
                    else
                        return std::move(*state->value);
                }
            }
        };
        return Awaiter{m_state};
    }

private:
    template <typename... Args>
    static bool resumeState(State& state, Args&&... args)
    {
        return state.finish([&] { state.value.emplace(std::forward<Args>(args)...); });
    }
    void abandon()
    {
        if (!m_state)
            return;
        auto state = std::move(m_state);
        if (!state->isFinished())
            state->finishWithError(m_abandonError ? m_abandonError : std::make_exception_ptr(CancellationError()));
    }

    std::shared_ptr<State> m_state;
    std::exception_ptr m_abandonError;
};
