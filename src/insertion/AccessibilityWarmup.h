#pragma once
// Chromium and Electron applications show their text fields late and build
// their accessibility trees fully only on request. This recognises them from
// the folder they run from (cached per folder) and prepares their trees
// before a capture: a role read of the application, the request (on Linux
// the session-wide accessibility switch, throttled per process as if it were
// a per-process one), and a bounded walk over the focused window.
#include "insertion/AccessibilityWarmupState.h"
#include "platform/AccessibilityElement.h"
#include "platform/RunningApplication.h"

#include <QMutex>
#include <functional>
#include <optional>

struct InsertionPlatform;
class Accessibility;

namespace TextInserter {

// AX-style result codes in log lines: 0 success, -25202 invalid element,
// -25205 unsupported, -25212 no value, -25204 cannot complete, -25211 disabled.
int accessibilityResultCode(int status);

bool detectChromiumFamily(const QString& bundlePath);
bool isChromiumFamily(const std::optional<QString>& bundlePath);

void warmUpAccessibility(const InsertionPlatform& platform, const RunningApplication& application, bool force,
                         std::optional<std::chrono::nanoseconds> now = std::nullopt);

std::pair<std::optional<int>, std::optional<int>>
activateAccessibility(bool chromiumFamily, bool requestManual, const std::function<int()>& readApplicationRole,
                      const std::function<int()>& setManualAccessibility);

void primeWebAccessibility(const InsertionPlatform& platform, const RunningApplication& application);
int primeWebAccessibility(const AccessibilityElement& root, std::chrono::nanoseconds budget, int maxElements,
                          int maxDepth, const std::function<std::chrono::nanoseconds()>& now,
                          const std::function<bool()>& stillOriginalApp,
                          const std::function<std::optional<QString>(const AccessibilityElement&)>& readRole,
                          const std::function<QList<AccessibilityElement>(const AccessibilityElement&)>& readChildren);

// The process-wide family cache and warm-up record.
class AccessibilityWarmupRegistry {
public:
    static AccessibilityWarmupRegistry& shared();
    static void resetForTests();

    std::optional<bool> cachedFamily(const QString& path);
    void storeFamily(const QString& path, bool family);
    bool needsManualRequest(qint32 pid, std::chrono::nanoseconds now);
    void noteManualResult(qint32 pid, int result, std::chrono::nanoseconds now);

private:
    QMutex m_chromiumLock;
    QHash<QString, bool> m_chromiumCache;
    QMutex m_warmupLock;
    AccessibilityWarmupState m_warmupState;
};

}
