#pragma once
// Runs the store's load and changes one at a time, in the order handed over.
// The live one runs them later on its own queue; test executors may run a
// piece at once or hold pieces until told.
#include <functional>

class LearnedStoreExecutor {
public:
    virtual ~LearnedStoreExecutor() = default;
    virtual void run(std::function<void()> work) = 0;
    // Whether the calling thread is the one running the work (flush() must
    // not wait there). An executor without a thread of its own says no.
    virtual bool isCurrent() const { return false; }
};
