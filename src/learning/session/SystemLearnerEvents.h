#pragma once
// The live event source: the user's keys and clicks from the platform's
// input watcher (through the edit-gesture table), the desktop's changes from
// the workspace, and the system input counters.
#include "learning/session/LearnerEventSourcing.h"

class InputActivity;
class Workspace;

class SystemLearnerEvents final : public LearnerEventSourcing {
public:
    // The shared platform instances unless given (tests pass their own).
    explicit SystemLearnerEvents(InputActivity* input = nullptr, Workspace* workspace = nullptr);

    std::optional<Stop> watch(InputHandler input, ContextHandler context) override;
    LearnerCounters hidCounters() override;

private:
    InputActivity& input();
    Workspace& workspace();

    InputActivity* m_input;
    Workspace* m_workspace;
};
