#pragma once
// The user's hardware input, observed without taking it: counters per event
// type since start, and a stream of events for short watches.
#include "platform/InputEvent.h"

#include <QHash>
#include <functional>

class InputActivity {
public:
    using Counters = QHash<quint32, quint32>;
    using Handler = std::function<void(const InputEvent&)>;

    virtual ~InputActivity() = default;

    // Events of the user's devices per type; our own synthetic events are not counted.
    virtual Counters counters() = 0;
    // Calls `handler` on the main thread for each event until the returned
    // stop operation runs; absent when watching cannot start.
    virtual std::optional<std::function<void()>> watch(Handler handler) = 0;

    static InputActivity& shared();
    static void resetForTests();
};
