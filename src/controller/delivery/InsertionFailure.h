#pragma once
// What becomes of a dictation whose text could not be typed: the reason its
// card shows, how its phase trace ends, and whether the text may still be
// typed when the user returns to the application it was meant for. Also how
// a failed typing attempt on return counts for the delivery machine.
#include "controller/timing/PhaseOutcome.h"
#include "insertion/DeliveryOnReturn.h"

#include <QString>
#include <exception>
#include <optional>

struct InsertionTarget;

struct InsertionFailure {
    // The card's reason line; absent for "no text box", which has a card of its own.
    std::optional<QString> cardMessage;
    PhaseOutcome outcome = PhaseOutcome::card(InsertionCardCode::other);
    bool deliverLater = false;
    // The reason a queued card shows when its delivery is dropped.
    std::optional<QString> copyOnlyReason;
    bool noTarget = false;
    // Neither a withheld text nor a missing field: logged as a warning and
    // published as the dictation's error.
    bool unexpected = false;
    // For the warning line: the error's log code or its type's name.
    QString logCode;

    static InsertionFailure of(const std::exception_ptr& error, const InsertionTarget& target);
};

namespace ReturnDelivery {
// How an attempt on return that threw counts: the user is elsewhere, the
// field is not ready yet, or the delivery is given up (logged).
DeliveryOnReturn::AttemptResult attemptFailed(const std::exception_ptr& error);
}
