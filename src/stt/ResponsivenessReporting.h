#pragma once
// A session that can tell when its provider went silent after the end of
// audio was committed.
class ResponsivenessReporting {
public:
    virtual ~ResponsivenessReporting() = default;
    virtual bool seemsUnresponsiveAfterCommit() const = 0;
};
