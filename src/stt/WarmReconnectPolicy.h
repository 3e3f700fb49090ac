#pragma once
// When the dictation controller may try to open a warm transcription
// connection again: exponential back-off with jitter after failures, a
// separate back-off for a flapping network path, and the events that clear
// them. Times are seconds on the environment's clock. A plain value used on
// the main thread.
#include <optional>

class WarmReconnectPolicy {
public:
    static constexpr double backoffCap = 300;
    static constexpr int exponentCap = 29;
    static constexpr double jitter = 0.2;
    static constexpr double longOutage = 30;
    static constexpr double retryAfterOutage = 1;
    static constexpr int flappingCap = 30;
    static constexpr double readyPeriod = 15;

    int failures = 0;
    double nextAttempt = 0;
    bool pathAvailable = true;
    std::optional<double> pathLostAt;
    bool ignorePathUntilUpdate = false;
    int flapAttempts = 0;
    std::optional<double> lastAttempt;
    std::optional<double> readySince;

    bool canUsePath() const { return ignorePathUntilUpdate || pathAvailable; }
    bool canAttempt(double now, bool bypassDelay) const;
    void attempted(double now);
    // Returns the delay chosen.
    double failed(double now, double randomUnit);
    static double delay(int failure, double randomUnit = 0.5);
    // Whether a back-off was cleared by 15 s of continuous readiness.
    bool observeReady(bool ready, double now);
    void reset(double now);
    void transcriptCompleted(double now);
    // Whether the path state changed.
    bool pathChanged(bool available, double now);
    // Powers of two only, so a long run of failures logs ever more rarely.
    static bool shouldLogFailure(int failures);
};
