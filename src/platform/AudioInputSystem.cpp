#include "platform/AudioInputSystem.h"

#include "core/shared/SharedInstances.h"

#include <mutex>
#include <utility>

namespace {

struct Slot {
    std::mutex lock;
    std::shared_ptr<AudioInputSystem> system;
};

Slot& slot()
{
    static Slot shared;
    return shared;
}

}

std::shared_ptr<AudioInputSystem> AudioInputSystem::shared()
{
    SharedInstances::registerReset(&AudioInputSystem::resetForTests);
    Slot& s = slot();
    std::lock_guard guard(s.lock);
    if (!s.system)
        s.system = makeLive();
    return s.system;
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
    std::shared_ptr<AudioInputSystem> previous;
    Slot& s = slot();
    std::lock_guard guard(s.lock);
    previous = std::exchange(s.system, std::move(replacement));
}
