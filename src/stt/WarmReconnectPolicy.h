#pragma once
// When the dictation controller may try to open a warm transcription
// connection again: exponential back-off with jitter after failures, a
// separate back-off for a flapping network path, and the events that clear
// them. Times are uptimes on the environment's clock. A plain value used on
// the main thread.
#include "core/time/Clock.h"

#include <chrono>
#include <optional>

class WarmReconnectPolicy {
public:
    using Duration = Clock::Duration;

    static constexpr Duration backoffCap = std::chrono::seconds(300);
    static constexpr int exponentCap = 29;
    static constexpr double jitter = 0.2;
    static constexpr Duration longOutage = std::chrono::seconds(30);
    static constexpr Duration retryAfterOutage = std::chrono::seconds(1);
    static constexpr int flappingCap = 30;
    static constexpr Duration readyPeriod = std::chrono::seconds(15);

    int failures = 0;
    Duration nextAttempt{};
    bool pathAvailable = true;
    std::optional<Duration> pathLostAt;
    bool ignorePathUntilUpdate = false;
    int flapAttempts = 0;
    std::optional<Duration> lastAttempt;
    std::optional<Duration> readySince;

    bool canUsePath() const { return ignorePathUntilUpdate || pathAvailable; }
    bool canAttempt(Duration now, bool bypassDelay) const;
    void attempted(Duration now);
    // Returns the delay chosen.
    Duration failed(Duration now, double randomUnit);
    static Duration delay(int failure, double randomUnit = 0.5);
    // Whether a back-off was cleared by 15 s of continuous readiness.
    bool observeReady(bool ready, Duration now);
    void reset(Duration now);
    void transcriptCompleted(Duration now);
    // Whether the path state changed.
    bool pathChanged(bool available, Duration now);
    // Powers of two only, so a long run of failures logs ever more rarely.
    static bool shouldLogFailure(int failures);
};
