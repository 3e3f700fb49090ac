#pragma once
// Other applications' accessibility trees as the product needs them: the
// element of an application, attribute reads and writes by the product's
// attribute names (AccessibilityNames), parameterised reads, settable tests
// and the process behind an element. Every call is bounded by the element's
// messaging time-out and reports failure through its status, never by
// blocking. Offsets and lengths are UTF-16 units; the implementation
// converts from the platform's own counting.
#include "platform/AccessibilityValue.h"

#include <optional>

class Accessibility {
public:
    virtual ~Accessibility() = default;

    // Whether accessibility calls can be made at all (the trust check).
    virtual bool isAvailable() = 0;
    // The root element of the application running as `pid`; absent when that
    // process shows no accessibility tree.
    virtual std::optional<AccessibilityElement> applicationElement(qint32 pid) = 0;
    // The element that stands for the whole desktop.
    virtual AccessibilityElement systemWideElement() = 0;

    virtual AccessibilityRead read(const AccessibilityElement& element, QStringView attribute) = 0;
    virtual AccessibilityRead readParameterized(const AccessibilityElement& element, QStringView attribute,
                                                const AccessibilityValue& parameter)
        = 0;
    // A read whose value is a bool: whether the attribute can be written.
    virtual AccessibilityRead isSettable(const AccessibilityElement& element, QStringView attribute) = 0;
    virtual AccessibilityStatus write(const AccessibilityElement& element, QStringView attribute,
                                      const AccessibilityValue& value)
        = 0;
    virtual std::optional<qint32> processIdentifier(const AccessibilityElement& element) = 0;
    // The session-wide switch that asks applications to build their full
    // trees (Chromium and Electron applications build theirs only on request).
    virtual AccessibilityStatus requestFullTrees() = 0;

    // The session's accessibility bus.
    static Accessibility& shared();
    static void resetForTests();
};
