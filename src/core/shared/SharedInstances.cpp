#include "core/shared/SharedInstances.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace SharedInstances {
namespace {

struct Registry {
    std::mutex lock;
    std::vector<Reset> resets;
};

Registry& registry()
{
    static Registry* const shared = new Registry; // never destroyed: used at exit
    return *shared;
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

}
