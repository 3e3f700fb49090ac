#pragma once
// How a dictation ended, as its phase-timing line names it.
#include "controller/timing/CancelCode.h"
#include "controller/timing/FailureClass.h"
#include "controller/timing/InsertionCardCode.h"
#include "controller/timing/PhaseInterruption.h"

#include <QString>

struct PhaseOutcome {
    enum class Kind {
        card, // the text was kept on a card (with a card code)
        cancelled, // with a cancel code
        failed, // with a failure class
        interrupted, // a system sleep or the loss of the keyboard monitor
        ax, // typed through the accessibility interface
        paste,
        inserted, // by an insertion handler that reported no method
        deliverOnReturn, // kept until the user returns to the dictation's application
        followsCard, // kept behind an earlier card
        overtaken, // a later dictation was delivered first; this one waits on a card
        noTarget, // no text field to type into; kept on a card
        prepared, // produced, not typed (dry runs and meeting transcripts)
        empty, // the transcript was empty
    };

    Kind kind = Kind::empty;
    InsertionCardCode cardCode = InsertionCardCode::other;
    CancelCode cancelCode = CancelCode::other;
    FailureClass failure = FailureClass::other;
    PhaseInterruption interruption = PhaseInterruption::sleep;

    static PhaseOutcome card(InsertionCardCode code) { return {Kind::card, code}; }
    static PhaseOutcome cancelled(CancelCode code) { return {Kind::cancelled, InsertionCardCode::other, code}; }
    static PhaseOutcome failed(FailureClass failure)
    {
        return {Kind::failed, InsertionCardCode::other, CancelCode::other, failure};
    }
    static PhaseOutcome interrupted(PhaseInterruption why)
    {
        return {Kind::interrupted, InsertionCardCode::other, CancelCode::other, FailureClass::other, why};
    }
    static PhaseOutcome of(Kind kind) { return {kind}; }

    // "card-noTarget", "cancelled-escape", "failed-stt", "interrupted-sleep",
    // "ax", ..., "dryRun" for `prepared`, "empty".
    QString token() const;
    // Everything but cancelled, failed, interrupted and empty: a card, a kept
    // or a prepared text counts as delivered.
    bool delivered() const;
    // The text waits on a card.
    bool onCard() const;

    friend bool operator==(const PhaseOutcome& a, const PhaseOutcome& b);
};
