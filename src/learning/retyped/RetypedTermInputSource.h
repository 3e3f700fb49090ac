#pragma once
// The keyboard source of the retyped-term session.
#include "learning/retyped/RetypedTermInput.h"
#include "learning/session/LearnerContextEvent.h"

#include <functional>
#include <optional>

class RetypedTermInputSource {
public:
    using InputHandler = std::function<void(const RetypedTermInput&)>;
    using ContextHandler = std::function<void(LearnerContextEvent)>;
    using Stop = std::function<void()>;

    virtual ~RetypedTermInputSource() = default;
    // Absent when the source could not start.
    virtual std::optional<Stop> watch(InputHandler input, ContextHandler context) = 0;
};
