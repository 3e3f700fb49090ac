#pragma once
// How a dictation's text was delivered, for the dictation's phase trace.
#include "insertion/InsertionCaretRecovery.h"

struct PhaseDelivery {
    enum class Kind { pasteObserved, accessibility, paste };
    Kind kind = Kind::paste;
    // For `pasteObserved`.
    InsertionCaretRecovery::Observation::Outcome outcome = InsertionCaretRecovery::Observation::Outcome::unreadable;

    static PhaseDelivery pasteObserved(InsertionCaretRecovery::Observation::Outcome o)
    {
        return {Kind::pasteObserved, o};
    }
    static PhaseDelivery accessibility() { return {Kind::accessibility}; }
    static PhaseDelivery paste() { return {Kind::paste}; }
    friend bool operator==(const PhaseDelivery& a, const PhaseDelivery& b)
    {
        return a.kind == b.kind && (a.kind != Kind::pasteObserved || a.outcome == b.outcome);
    }
};
