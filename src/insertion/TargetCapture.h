#pragma once
// Reading the focused field of the frontmost application: at key-down within
// a bounded time (waiting for applications whose trees wake late), again at
// delivery, with the text around the caret and the window and page around
// the field. Nothing here throws or logs: a failed read is an absent value,
// and a reply from another application or after a switch leaves the target
// without an element rather than pointing at the wrong field.
#include "insertion/InsertionTarget.h"
#include "insertion/PageLookup.h"
#include "platform/RunningApplication.h"

#include <chrono>
#include <functional>

struct InsertionPlatform;
class Accessibility;

namespace TextInserter {

inline constexpr qint64 precedingTextLimit = 400;
inline constexpr qint64 wholeValueLimit = 20000;

InsertionTarget captureIdentity(const InsertionPlatform& platform, const std::optional<RunningApplication>& app,
                                bool includeAttributes);
InsertionTarget captureIdentity(const InsertionPlatform& platform);
InsertionTarget captureFocusIdentity(const InsertionPlatform& platform);
InsertionTarget captureTarget(const InsertionPlatform& platform);
InsertionTarget captureRecordingTarget(const InsertionPlatform& platform);

struct ReadyIdentityLimits {
    std::chrono::nanoseconds budget = std::chrono::milliseconds(900);
    std::chrono::nanoseconds delay = std::chrono::milliseconds(50);
    int attempts = 12;
};

InsertionTarget captureReadyIdentity(std::optional<qint32> expectedPID, bool chromiumFamily,
                                     std::optional<std::chrono::nanoseconds> started, ReadyIdentityLimits limits,
                                     const std::function<std::chrono::nanoseconds()>& now,
                                     const std::function<std::optional<qint32>()>& foregroundPID,
                                     const std::function<InsertionTarget()>& read,
                                     const std::function<void()>& prepareWebTree,
                                     const std::function<void(std::chrono::nanoseconds)>& sleep);

InsertionTarget enrichTarget(Accessibility& ax, InsertionTarget target);
bool isPlaceholderContext(const InsertionTarget& target);
bool sameVisibleText(const QString& a, const QString& b);

InsertionTarget captureWindowContext(const InsertionPlatform& platform, InsertionTarget target);
PageLookup webAreaURL(Accessibility& ax, const AccessibilityElement& from, int maxDepth,
                      std::chrono::nanoseconds budget, const std::function<std::chrono::nanoseconds()>& now);
bool elementIsDestroyed(Accessibility& ax, const AccessibilityElement& element);

// The first and the last user-perceived character of a text.
QString firstCharacter(const QString& text);
QString lastCharacter(const QString& text);

}
