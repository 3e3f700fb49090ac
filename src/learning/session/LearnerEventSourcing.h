#pragma once
// Where learning sessions get the user's input and the desktop's changes,
// and the system-wide input counters.
#include "insertion/LearnerCounters.h"
#include "learning/session/LearnerContextEvent.h"
#include "learning/session/LearnerInputEvent.h"

#include <functional>
#include <optional>

class LearnerEventSourcing {
public:
    using InputHandler = std::function<void(const LearnerInputEvent&)>;
    using ContextHandler = std::function<void(LearnerContextEvent)>;
    using Stop = std::function<void()>;

    virtual ~LearnerEventSourcing() = default;

    // Delivers events on the main thread until the stop function runs (from
    // any thread); absent when they cannot be observed (nothing installed).
    virtual std::optional<Stop> watch(InputHandler input, ContextHandler context) = 0;
    virtual LearnerCounters hidCounters() = 0;
};
