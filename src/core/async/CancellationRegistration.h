#pragma once
// Keeps a cancellation callback registered for as long as it lives. Destroying
// it unregisters the callback; if the callback is running on another thread at
// that moment, destruction waits for it to finish.
#include <functional>
#include <memory>
#include <stop_token>

class CancellationRegistration {
public:
    CancellationRegistration() = default;
    explicit CancellationRegistration(std::unique_ptr<std::stop_callback<std::function<void()>>> callback)
        : m_callback(std::move(callback))
    {
    }

    void reset() { m_callback.reset(); }

private:
    std::unique_ptr<std::stop_callback<std::function<void()>>> m_callback;
};
