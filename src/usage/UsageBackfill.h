#pragma once
// The record of the one-time import of earlier days from the history.
#include <QDateTime>

struct UsageBackfill {
    enum class State {
        pending, // the history could not be read so far
        done,
    };

    State state = State::done;
    QDateTime cutoff; // separates imported history from live counting; whole seconds, UTC
    qint64 historyItems = 0; // history entries when the import finished

    bool operator==(const UsageBackfill&) const = default;
};
