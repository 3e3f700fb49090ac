#pragma once
// The time base and the two serial queues every learning session runs on.
// Times are milliseconds: `nowMs` keeps counting while the machine sleeps
// (deadlines, decision stamps), `uptimeMs` stops (the time base of input
// events). Suites drive sessions with a clock of their own.
#include <QtGlobal>
#include <functional>

class LearnerClock {
public:
    using Block = std::function<void()>;
    using Cancel = std::function<void()>;

    virtual ~LearnerClock() = default;

    virtual quint64 nowMs() = 0;
    virtual quint64 uptimeMs() = 0;
    // Runs `block` once on the worker queue when `nowMs()` reaches `atMs`
    // (at the next turn when that is past). The cancel function stops a block
    // that has not started; calling it later, or twice, does nothing.
    virtual Cancel schedule(quint64 atMs, Block block) = 0;
    virtual void runWorker(Block block) = 0;
    // The higher-priority queue for reads that must happen at once; a clock
    // with one queue leaves it to the worker.
    virtual void runCapture(Block block) { runWorker(std::move(block)); }
};
