#include "platform/OutputVolumeControl.h"

#include "core/shared/SharedInstances.h"
#include "platform/linux/PulseOutputVolume.h"

#include <mutex>

namespace {

struct Slot {
    std::mutex lock;
    std::shared_ptr<OutputVolumeControl> control;
};

Slot& slot()
{
    static Slot shared;
    return shared;
}

}

OutputVolumeControl& OutputVolumeControl::shared()
{
    SharedInstances::registerReset(&OutputVolumeControl::resetForTests);
    Slot& s = slot();
    std::lock_guard guard(s.lock);
    if (!s.control)
        s.control = std::make_shared<PulseOutputVolume>();
    return *s.control;
}

void OutputVolumeControl::installForTests(std::shared_ptr<OutputVolumeControl> control)
{
    SharedInstances::registerReset(&OutputVolumeControl::resetForTests);
    Slot& s = slot();
    std::lock_guard guard(s.lock);
    s.control = std::move(control);
}

void OutputVolumeControl::resetForTests()
{
    Slot& s = slot();
    std::lock_guard guard(s.lock);
    s.control.reset();
}
