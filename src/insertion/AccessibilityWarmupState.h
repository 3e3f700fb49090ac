#pragma once
// When each process last accepted the request for its full accessibility
// tree; a success counts for ten minutes.
#include <QHash>
#include <chrono>

namespace TextInserter {

inline constexpr std::chrono::seconds accessibilityResendInterval{600};

struct AccessibilityWarmupState {
    QHash<qint32, std::chrono::nanoseconds> successfulManualRequests;

    bool needsManualRequest(qint32 pid, std::chrono::nanoseconds now) const;
    // Only a success (code 0) is recorded; older entries are dropped then.
    void noteManualResult(qint32 pid, int result, std::chrono::nanoseconds now);
};

bool needsAccessibilityWarmup(std::optional<std::chrono::nanoseconds> lastSent, std::chrono::nanoseconds now);

}
