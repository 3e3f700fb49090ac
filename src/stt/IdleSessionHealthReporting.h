#pragma once
// The health of a pre-opened (warm) session: whether to replace it soon, why
// it must not carry the next dictation, and a probe of the idle connection.
#include <QString>
#include <functional>
#include <optional>

class IdleSessionHealthReporting {
public:
    virtual ~IdleSessionHealthReporting() = default;
    virtual bool renewalDue() const = 0;
    // None while the session may be reused; otherwise a short word
    // ("closed", "age", "sleep", "ping").
    virtual std::optional<QString> reuseFailureReason() const = 0;
    // Calls `pong` on the main queue once the provider answered; never when
    // no probe could be sent (the caller brings its own time-out).
    virtual void probeIdleConnection(std::function<void()> pong) = 0;
};
