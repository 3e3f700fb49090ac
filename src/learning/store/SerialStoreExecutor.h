#pragma once
// The live executor: one serial queue of its own per executor,
// "TalvenoraQuive.learned-terms".
#include "learning/store/LearnedStoreExecutor.h"

#include "core/queue/SerialQueue.h"

class SerialStoreExecutor final : public LearnedStoreExecutor {
public:
    SerialStoreExecutor();
    void run(std::function<void()> work) override;
    bool isCurrent() const override;

private:
    SerialQueue m_queue;
};
