#include "controller/DictationJob.h"

#include "cleanup/early/EarlyCleanupCoordinator.h"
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
    switch (stage) {
    case Stage::idle:
        return u"idle"_s;
    case Stage::recording:
        return u"recording"_s;
    case Stage::finishing:
        return u"finishing"_s;
    case Stage::processing:
        return u"processing"_s;
    case Stage::settled:
        return u"settled"_s;
    }
    return {};
}

DictationJob::DictationJob(int sequence, std::shared_ptr<DictationPhaseTrace> trace)
    : sequence(sequence)
    , trace(std::move(trace))
{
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
