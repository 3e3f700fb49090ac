#pragma once
// Recognises a double press of the fn trigger: a short first tap, then a
// second press within `interval` of the first release starts a translation.
// Times are the uptime stamps of the trigger events; a gesture is used at
// most once. Used on the main thread by the dictation controller.
#include "core/time/Clock.h"
#include "product/TriggerKey.h"

#include <chrono>
#include <optional>

class FnTranslationGesture {
public:
    static constexpr Clock::Duration interval = std::chrono::milliseconds(400);

    std::optional<Clock::Duration> firstDown;
    std::optional<Clock::Duration> firstRelease;

    void reset();
    // A press while idle: starts a new gesture when enabled and `key` is fn.
    void beginIdlePress(const TriggerKey& key, Clock::Duration at, bool enabled);
    // The first release: kept only for a tap strictly shorter than the hold threshold.
    void releaseFirstTap(const TriggerKey& key, Clock::Duration at, Clock::Duration holdThreshold);
    // A second press: true when it comes within `interval` of the first
    // release (inclusive). Clears the gesture in every case.
    bool consumeSecondPress(const TriggerKey& key, Clock::Duration at, bool enabled);
};
