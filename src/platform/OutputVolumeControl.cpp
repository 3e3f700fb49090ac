#include "platform/OutputVolumeControl.h"

#include "core/shared/SharedInstances.h"
#include "core/shared/SharedSlot.h"
#include "platform/linux/PulseOutputVolume.h"

namespace {

SharedSlot<OutputVolumeControl, std::shared_ptr<OutputVolumeControl>>& slot()
{
    static SharedSlot<OutputVolumeControl, std::shared_ptr<OutputVolumeControl>> shared;
    return shared;
}

}

OutputVolumeControl& OutputVolumeControl::shared()
{
    SharedInstances::registerReset(&OutputVolumeControl::resetForTests);
    return slot().get([]() -> std::shared_ptr<OutputVolumeControl> { return std::make_shared<PulseOutputVolume>(); });
}

void OutputVolumeControl::installForTests(std::shared_ptr<OutputVolumeControl> control)
{
    SharedInstances::registerReset(&OutputVolumeControl::resetForTests);
    const auto previous = slot().replace(std::move(control));
}

void OutputVolumeControl::resetForTests()
{
    const auto previous = slot().take();
}
