#pragma once
// The waits between a dictation's final text and its insertion: its turn
// behind earlier dictations, the previous paste being read, and the user's
// Shift, Control and Option keys being released. Each returns at once when
// there is nothing to wait for, polls on the clock otherwise, never fails,
// and ends early when the dictation is no longer its run's (`owned`).
#include "controller/delivery/InsertionOrder.h"
#include "core/async/CancellationToken.h"
#include "core/time/Clock.h"

#include <QCoro/QCoroTask>
#include <functional>

namespace DeliveryWaits {
using namespace std::chrono_literals;

inline constexpr Clock::Duration turnPoll = 10ms;
inline constexpr Clock::Duration pastePollLimit = 50ms;
inline constexpr Clock::Duration modifierPoll = 20ms;
inline constexpr Clock::Duration pasteSettleWaitLimit = 3s;
inline constexpr Clock::Duration modifierWaitLimit = 1s;
// How long the turn waits while every earlier dictation is recovering its
// transcript after a dropped connection.
inline constexpr Clock::Duration recoveringWaitLimit = 8s;

// Whose wait it is: the run still owns its dictation while `owned` answers
// true; the token ends its sleeps.
struct Owner {
    std::function<bool()> owned;
    CancellationToken token;
};

struct Turn {
    // The earlier dictations to wait for now (already filtered by the order rules).
    std::function<std::vector<InsertionOrder::Earlier>()> earlier;
    // Dictations finishing in the background plus this one, for the log.
    std::function<int()> queueLength;
    // Shows (true) or withdraws (false) the waiting detail on the bar.
    std::function<void(bool)> showWaiting;
    Clock::Duration recoveringLimit = recoveringWaitLimit;
};

QCoro::Task<void> waitForTurn(Clock& clock, Owner owner, Turn turn);
// `remaining`: time until the previous paste is expected to have been read.
QCoro::Task<void> waitForPasteToSettle(Clock& clock, Owner owner, std::function<Clock::Duration()> remaining);
// `held`: Shift, Control or Option is down. While `newerRecording` answers
// true the wait has no limit: the user is holding keys for the new dictation.
QCoro::Task<void> waitForModifierRelease(Clock& clock, Owner owner, std::function<bool()> held,
                                         std::function<bool()> newerRecording);

// Whole milliseconds, truncated, for log lines.
qint64 wholeMilliseconds(Clock::Duration duration);
}
