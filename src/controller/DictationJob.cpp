#include "controller/DictationJob.h"

#include "cleanup/early/EarlyCleanupCoordinator.h"
#include "controller/timing/DictationPhaseTrace.h"
#include "stt/DurableSTTSession.h"

using namespace Qt::StringLiterals;

namespace {

// A cancelled coordinator is dropped only after every run it started has ended.
QCoro::Task<void> shutDown(std::shared_ptr<EarlyCleanupCoordinator> coordinator)
{
    co_await coordinator->shutdown();
}

}

QString DictationJob::rawValue(Stage stage)
{
    return ::rawValue(stage);
}

DictationJob::DictationJob(int sequence, std::shared_ptr<DictationPhaseTrace> trace)
    : sequence(sequence)
    , trace(trace ? std::move(trace) : DictationPhaseTrace::create())
{
    timings.keyDown = QDateTime::currentDateTimeUtc();
}

DictationJob::~DictationJob() = default;

bool DictationJob::isRecoveringTranscript() const
{
    return stage == Stage::finishing && recording && recording->isRecoveringAfterRelease();
}

void DictationJob::stopEarlyCleanup()
{
    if (!earlyCleanup)
        return;
    auto coordinator = std::move(earlyCleanup);
    earlyCleanup.reset();
    coordinator->cancel();
    auto ending = shutDown(std::move(coordinator));
}
