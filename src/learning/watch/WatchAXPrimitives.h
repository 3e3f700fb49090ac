#pragma once
// The accessibility calls of the watch reader, as function values that
// suites replace; `live()` calls the desktop's own.
#include "platform/AccessibilityValue.h"

#include <chrono>
#include <functional>
#include <optional>

struct WatchAXPrimitives {
    std::function<std::optional<qint32>()> frontmostPID;
    std::function<std::optional<AccessibilityElement>(qint32)> application;
    std::function<AccessibilityStatus(const AccessibilityElement&, std::chrono::milliseconds)> setTimeout;
    std::function<AccessibilityRead(const AccessibilityElement&, QStringView)> copy;
    std::function<AccessibilityRead(const AccessibilityElement&, QStringView, const AccessibilityValue&)>
        copyParameterized;
    // Warms the application's accessibility up by force (Chromium family).
    std::function<void(qint32)> prepare;

    static WatchAXPrimitives live();
};
