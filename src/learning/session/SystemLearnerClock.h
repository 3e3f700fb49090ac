#pragma once
// The learner clock of the application: the system's boot-time and uptime
// clocks, and the queues "TalvenoraQuive.correction-learner" (worker) and
// "TalvenoraQuive.correction-learner-capture" (captures at a send key).
#include "learning/session/LearnerClock.h"

#include <memory>

class SerialQueue;

class SystemLearnerClock final : public LearnerClock {
public:
    static inline const char* workerLabel = "TalvenoraQuive.correction-learner";
    static inline const char* captureLabel = "TalvenoraQuive.correction-learner-capture";

    SystemLearnerClock();
    ~SystemLearnerClock() override;

    quint64 nowMs() override;
    quint64 uptimeMs() override;
    Cancel schedule(quint64 atMs, Block block) override;
    void runWorker(Block block) override;
    void runCapture(Block block) override;

private:
    std::unique_ptr<SerialQueue> m_worker;
    std::unique_ptr<SerialQueue> m_capture;
};
