#pragma once
// The receiving side of a cancellation: passed down by value to every piece
// of asynchronous work and checked at each suspension. Cheap to copy. A
// default-constructed token is never cancelled.
#include "core/async/CancellationRegistration.h"

#include <functional>
#include <stop_token>

class CancellationToken {
public:
    CancellationToken() = default;
    explicit CancellationToken(std::stop_token token)
        : m_token(std::move(token))
    {
    }

    bool isCancelled() const { return m_token.stop_requested(); }
    bool canBeCancelled() const { return m_token.stop_possible(); }
    // Throws CancellationError once cancelled.
    void throwIfCancelled() const;

    // Runs `callback` once when cancellation is requested, or at once when it
    // already was. It runs on the thread that requests the cancellation, which
    // may be any thread: it must be quick, must not throw, and must hop to its
    // own thread (ThreadHop) before touching thread-bound objects.
    [[nodiscard]] CancellationRegistration onCancel(std::function<void()> callback) const;

    const std::stop_token& stopToken() const { return m_token; }

private:
    std::stop_token m_token;
};
