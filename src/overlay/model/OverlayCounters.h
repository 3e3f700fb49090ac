#pragma once
// Process-wide tallies of the overlay's work (view builds, layouts, fits,
// morphs, waveform updates, milliseconds per phase). Readers compare a
// snapshot taken before a step with one taken after it; nothing resets them.
// Main thread only.
#include <QHash>
#include <QString>
#include <chrono>
#include <cstdint>

namespace OverlayCounters {

struct Tallies {
    std::int64_t bodyEvaluations = 0;
    std::int64_t hostLayouts = 0;
    std::int64_t fittingSizeCalls = 0;
    std::int64_t remeasures = 0;
    std::int64_t frameChanges = 0;
    std::int64_t waveformUpdates = 0;
    std::int64_t morphs = 0;
    std::int64_t appears = 0;
    std::int64_t settles = 0;
    std::int64_t crossfades = 0;
    std::int64_t shadowInvalidations = 0;
    std::int64_t fits = 0;
    double waveformMs = 0;
    // "transcriptApply", "transcriptLayout", "cardLayout".
    QHash<QString, double> cardMs;
    // "adopt", "layout", "fittingSize", "place", "display", "commit".
    QHash<QString, double> fitPhaseMs;
};

Tallies& counters();

// Adds one view build; true, so that it can sit inside an expression.
bool noteBody();

using Instant = std::chrono::steady_clock::time_point;
inline Instant now()
{
    return std::chrono::steady_clock::now();
}
inline double millisecondsSince(Instant start)
{
    return std::chrono::duration<double, std::milli>(now() - start).count();
}
// Adds the time since `start` to the fit phase `name` and returns now, so that
// consecutive phases chain.
Instant phase(const QString& name, Instant start);

}
