#include "platform/GlobalKeyboard.h"

#include "core/shared/SharedInstances.h"
#include "core/shared/SharedSlot.h"

namespace {

SharedSlot<GlobalKeyboard, std::shared_ptr<GlobalKeyboard>>& slot()
{
    static SharedSlot<GlobalKeyboard, std::shared_ptr<GlobalKeyboard>> shared;
    return shared;
}

}

std::shared_ptr<GlobalKeyboard> GlobalKeyboard::shared()
{
    SharedInstances::registerReset(&GlobalKeyboard::resetForTests);
    return slot().share([] { return makeLive(); });
}

void GlobalKeyboard::resetForTests()
{
    resetForTests(nullptr);
}

void GlobalKeyboard::resetForTests(std::shared_ptr<GlobalKeyboard> replacement)
{
    // Registered here too: a fake installed before any shared() call must
    // still be dropped after the test.
    SharedInstances::registerReset(&GlobalKeyboard::resetForTests);
    const auto previous = slot().replace(std::move(replacement));
}
