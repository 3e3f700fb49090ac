#include "overlay/layers/LayerAnimation.h"

#include <algorithm>

LayerValue LayerAnimation::sample(Clock::Duration now) const
{
    if (values.empty())
        return 0.0;
    if (values.size() == 1 || duration <= Clock::Duration::zero())
        return values.back();
    const double t = std::clamp(
        std::chrono::duration<double>(now - begin).count() / std::chrono::duration<double>(duration).count(), 0.0, 1.0);
    const std::size_t count = values.size();
    auto keyTime = [&](std::size_t i) { return i < keyTimes.size() ? keyTimes[i] : double(i) / double(count - 1); };
    std::size_t segment = 0;
    while (segment + 2 < count && t > keyTime(segment + 1))
        ++segment;
    const double start = keyTime(segment);
    const double span = keyTime(segment + 1) - start;
    const double local = span > 0 ? std::clamp((t - start) / span, 0.0, 1.0) : 1.0;
    const TimingFunction timing = segment < timings.size() ? timings[segment] : TimingFunction::linear();
    return LayerValues::interpolate(values[segment], values[segment + 1], timing.value(local));
}
