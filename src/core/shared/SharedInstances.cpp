#include "core/shared/SharedInstances.h"

#include <QCoreApplication>
#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace SharedInstances {
namespace {

struct Registry {
    std::mutex lock;
    std::vector<Reset> resets;
    std::vector<Reset> ends;
    bool endsRegistered = false;
};

Registry& registry()
{
    static Registry* const shared = new Registry; // never destroyed: used at exit
    return *shared;
}

// The one post routine: ends every registered instance, the most recently
// registered first. An end may make another instance register (its owner
// asks a lower area on the way out), so the list is read until it is empty.
void runEnds()
{
    Registry& r = registry();
    for (;;) {
        Reset end = nullptr;
        {
            std::lock_guard guard(r.lock);
            if (r.ends.empty()) {
                // A later application registers its routine again.
                r.endsRegistered = false;
                return;
            }
            end = r.ends.back();
            r.ends.pop_back();
        }
        end();
    }
}

}

void registerReset(Reset reset)
{
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    if (std::find(r.resets.begin(), r.resets.end(), reset) == r.resets.end())
        r.resets.push_back(reset);
}

void resetAll()
{
    std::vector<Reset> resets;
    {
        Registry& r = registry();
        std::lock_guard guard(r.lock);
        resets = r.resets;
    }
    // Outside the lock: a reset may make another shared instance register.
    for (auto it = resets.rbegin(); it != resets.rend(); ++it)
        (*it)();
}

void endWithApplication(Reset end)
{
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    if (std::find(r.ends.begin(), r.ends.end(), end) == r.ends.end())
        r.ends.push_back(end);
    if (!std::exchange(r.endsRegistered, true))
        qAddPostRoutine(runEnds);
}

}
