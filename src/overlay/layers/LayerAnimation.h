#pragma once
// One explicit animation of one layer property: two values (a basic
// animation) or several key frames with their times and curves. An additive
// animation adds its value to the layer's model value, so several of them on
// one property add up; a plain one replaces the model value while it runs.
#include "core/time/Clock.h"
#include "overlay/layers/LayerValue.h"
#include "overlay/layers/TimingFunction.h"

#include <vector>

enum class LayerProperty { bounds, position, opacity, cornerRadius, backgroundColor, borderColor, borderWidth, path };

struct LayerAnimation {
    LayerProperty property = LayerProperty::opacity;
    std::vector<LayerValue> values;
    // 0…1, one per value; empty means evenly spread.
    std::vector<double> keyTimes;
    // One per gap between values; missing entries are linear.
    std::vector<TimingFunction> timings;
    Clock::Duration duration{};
    bool additive = false;
    // Keeps showing the last value after the end instead of being removed.
    bool holdsAtEnd = false;
    // Set by the layer when it is added: the media time it starts at.
    Clock::Duration begin{};

    static LayerAnimation basic(LayerProperty property, LayerValue from, LayerValue to, Clock::Duration duration,
                                TimingFunction timing = TimingFunction::linear())
    {
        LayerAnimation animation;
        animation.property = property;
        animation.values = {std::move(from), std::move(to)};
        animation.keyTimes = {0, 1};
        animation.timings = {timing};
        animation.duration = duration;
        return animation;
    }
    static LayerAnimation keyframes(LayerProperty property, std::vector<LayerValue> values,
                                    std::vector<double> keyTimes, std::vector<TimingFunction> timings,
                                    Clock::Duration duration)
    {
        LayerAnimation animation;
        animation.property = property;
        animation.values = std::move(values);
        animation.keyTimes = std::move(keyTimes);
        animation.timings = std::move(timings);
        animation.duration = duration;
        return animation;
    }

    Clock::Duration end() const { return begin + duration; }
    bool isFinished(Clock::Duration now) const { return now >= end(); }
    // The animation's own value at media time `now` (clamped to its span).
    LayerValue sample(Clock::Duration now) const;
};
