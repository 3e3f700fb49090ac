#include "learning/watch/WatchAXPrimitives.h"

#include "insertion/AccessibilityWarmup.h"
#include "insertion/InsertionPlatform.h"
#include "platform/Accessibility.h"
#include "platform/Workspace.h"

WatchAXPrimitives WatchAXPrimitives::live()
{
    WatchAXPrimitives p;
    p.frontmostPID = []() -> std::optional<qint32> {
        const auto front = Workspace::shared().frontmostApplication();
        if (!front)
            return std::nullopt;
        return front->processIdentifier;
    };
    p.application = [](qint32 pid) { return Accessibility::shared().applicationElement(pid); };
    p.setTimeout = [](const AccessibilityElement& element, std::chrono::milliseconds timeout) {
        element.setMessagingTimeout(timeout);
        return AccessibilityStatus::success;
    };
    p.copy = [](const AccessibilityElement& element, QStringView attribute) {
        return Accessibility::shared().read(element, attribute);
    };
    p.copyParameterized
        = [](const AccessibilityElement& element, QStringView attribute, const AccessibilityValue& parameter) {
              return Accessibility::shared().readParameterized(element, attribute, parameter);
          };
    p.prepare = [](qint32 pid) {
        const auto platform = InsertionPlatform::live();
        const auto front = platform.workspace->frontmostApplication();
        // Only the running application with that identifier is warmed up.
        if (!front || front->processIdentifier != pid)
            return;
        TextInserter::warmUpAccessibility(platform, *front, true);
    };
    return p;
}
