#pragma once
// A session that knows whether its provider connection is open and
// configured, so audio sent now goes out without waiting. Read it from the
// owner's thread, never from the session's own queue.
class ReadinessReporting {
public:
    virtual ~ReadinessReporting() = default;
    virtual bool isReady() const = 0;
};
