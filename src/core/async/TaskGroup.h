#pragma once
// A group of child tasks that each report one event, consumed by the
// owner one at a time in the order they arrive. The owner adds children,
// awaits next() until it has decided, then cancels and awaits the rest with
// finish(): nothing a child started outlives the group's owner.
//
// A child is a callable taking a CancellationToken (its own, also cancelled
// when the group's parent token is) and returning a QCoro::Task<E>; it is
// kept alive until its task has ended. A child that throws hands its error
// to the owner: next() rethrows it. Everything runs on the owner's thread.
#include "core/async/CancellationSource.h"
#include "core/async/Continuation.h"

#include <QCoro/QCoroTask>

#include <deque>
#include <exception>
#include <list>
#include <memory>
#include <optional>
#include <variant>

namespace Async {

template <typename E>
class TaskGroup {
    struct State {
        std::deque<std::variant<E, std::exception_ptr>> arrived;
        int running = 0;
        std::optional<Continuation<void>> waiter;

        void deliver(std::variant<E, std::exception_ptr> event)
        {
            arrived.push_back(std::move(event));
            --running;
            if (waiter) {
                auto continuation = std::move(*waiter);
                waiter.reset();
                continuation.resume();
            }
        }
    };

public:
    explicit TaskGroup(CancellationToken parent = {})
        : m_parent(std::move(parent))
        , m_state(std::make_shared<State>())
    {
    }
    TaskGroup(const TaskGroup&) = delete;
    TaskGroup& operator=(const TaskGroup&) = delete;

    template <typename F>
    void add(F operation)
    {
        auto& source = m_sources.emplace_back(m_parent);
        ++m_state->running;
        m_children.push_back(runChild(std::move(operation), source.token(), m_state));
    }

    // The next event in arrival order; nothing once no child is left.
    QCoro::Task<std::optional<E>> next()
    {
        while (m_state->arrived.empty()) {
            if (m_state->running == 0)
                co_return std::nullopt;
            m_state->waiter.emplace();
            const auto& waiter = *m_state->waiter;
            co_await waiter;
        }
        auto event = std::move(m_state->arrived.front());
        m_state->arrived.pop_front();
        if (auto* error = std::get_if<std::exception_ptr>(&event))
            std::rethrow_exception(*error);
        co_return std::move(std::get<E>(event));
    }

    int running() const { return m_state->running; }
    bool isCancelled() const { return m_parent.isCancelled(); }

    void cancelAll()
    {
        for (auto& source : m_sources)
            source.cancel();
    }

    // Cancels every child still running and waits until all have ended;
    // their events are dropped.
    QCoro::Task<void> finish()
    {
        cancelAll();
        for (auto& child : m_children)
            co_await child;
        m_state->arrived.clear();
    }

private:
    template <typename F>
    static QCoro::Task<void> runChild(F operation, CancellationToken token, std::shared_ptr<State> state)
    {
        std::variant<E, std::exception_ptr> event{std::exception_ptr()};
        try {
            auto task = operation(token);
            event = co_await task;
        } catch (...) {
            event = std::current_exception();
        }
        state->deliver(std::move(event));
    }

    CancellationToken m_parent;
    std::shared_ptr<State> m_state;
    std::list<CancellationSource> m_sources;
    std::list<QCoro::Task<void>> m_children;
};

}
