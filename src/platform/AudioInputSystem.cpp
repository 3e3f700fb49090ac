#include "platform/AudioInputSystem.h"

#include "core/shared/SharedInstances.h"
#include "core/shared/SharedSlot.h"

namespace {

SharedSlot<AudioInputSystem, std::shared_ptr<AudioInputSystem>>& slot()
{
    static SharedSlot<AudioInputSystem, std::shared_ptr<AudioInputSystem>> shared;
    return shared;
}

}

std::shared_ptr<AudioInputSystem> AudioInputSystem::shared()
{
    SharedInstances::registerReset(&AudioInputSystem::resetForTests);
    return slot().share([] { return makeLive(); });
}

void AudioInputSystem::resetForTests()
{
    resetForTests(nullptr);
}

void AudioInputSystem::resetForTests(std::shared_ptr<AudioInputSystem> replacement)
{
    // Registered here too: a fake installed before any shared() call must
    // still be dropped after the test.
    SharedInstances::registerReset(&AudioInputSystem::resetForTests);
    const auto previous = slot().replace(std::move(replacement));
}
