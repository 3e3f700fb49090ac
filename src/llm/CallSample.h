#pragma once
// One timed model call: what it was for (from its label), when it started
// and ended on the observer's clock, and how it ended. The label itself is
// never kept, only what is read out of it.
#include "core/time/PhaseInstant.h"
#include "core/time/PhaseTiming.h"
#include "llm/CallKind.h"
#include "llm/CallOutcome.h"

#include <QString>
#include <optional>

struct CallSample {
    // What a hedged duplicate's label ends with.
    static inline const QString hedgeSuffix = QStringLiteral(" (hedge)");

    struct Label {
        CallKind kind = CallKind::other;
        // 1 to 9999, from the label's "s<n>" word.
        std::optional<int> section;
        bool hedge = false;
        bool operator==(const Label&) const = default;
    };

    CallKind kind = CallKind::other;
    std::optional<int> section;
    bool hedge = false;
    PhaseInstant start;
    PhaseInstant end;
    CallOutcome outcome = CallOutcome::success;
    // Work done before the dictation stopped; the timing wrapper never sets it.
    bool hidden = false;

    // Reads "<kind> s<n>", with any number of hedge suffixes; anything else
    // is `other` without a section (the hedge flag still counts).
    static Label parse(const std::optional<QString>& label);
    static CallSample fromLabel(const std::optional<QString>& label, PhaseInstant start, PhaseInstant end,
                                CallOutcome outcome, bool hidden);

    // From start to end: milliseconds, reversed or slept (never missing).
    PhaseTiming::Interval interval() const { return PhaseTiming::interval(start, end); }

    bool operator==(const CallSample&) const = default;
};
