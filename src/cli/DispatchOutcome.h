#pragma once
// How a dispatch ended: no command was handled (the application may start),
// a command ran to completion (status 0), or the process ends with a status.

struct DispatchOutcome {
    enum class Kind { notHandled, handled, exit };

    Kind kind = Kind::notHandled;
    int status = 0;

    static DispatchOutcome notHandled() { return {}; }
    static DispatchOutcome handled() { return {Kind::handled, 0}; }
    static DispatchOutcome exit(int status) { return {Kind::exit, status}; }

    bool operator==(const DispatchOutcome&) const = default;
};
