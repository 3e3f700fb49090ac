#pragma once
// Serialises the writes of a store against the application reset. Once a
// reset has begun, every later write is refused for the rest of the process,
// so nothing can bring back what the reset deleted; a write that began
// before the reset finishes first, because both hold the same lock.
#include <QMutex>
#include <functional>

class ResetWriteGate {
public:
    // Runs `action` unless a reset has begun; then throws CancellationError
    // without running it. An error of `action` is rethrown.
    void write(const std::function<void()>& action);
    // Closes the gate for good, then runs `action` (its error is rethrown; the
    // gate stays closed either way).
    void reset(const std::function<void()>& action);
    bool isResetting() const;

private:
    mutable QMutex m_lock;
    bool m_resetting = false;
};
