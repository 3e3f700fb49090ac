#pragma once
// The accessibility seam with this application's own windows answered in
// the process. AT-SPI reaches an application over the bus, and the
// application answers on its main thread; the inserter reads and writes on
// the main thread, so a call into our own tree over the bus could only time
// out (the walkthrough's practice field is such a target). Elements of our
// own windows are therefore Qt's accessible interfaces, read and written
// directly on the main thread (a call from another thread is handed to it,
// bounded by the element's messaging time-out); every other element goes to
// the bus as before.
#include "platform/Accessibility.h"

#include <memory>

class OwnProcessAccessibility final : public Accessibility {
public:
    explicit OwnProcessAccessibility(std::unique_ptr<Accessibility> others);
    ~OwnProcessAccessibility() override;

    bool isAvailable() override;
    std::optional<AccessibilityElement> applicationElement(qint32 pid) override;
    AccessibilityElement systemWideElement() override;
    AccessibilityRead read(const AccessibilityElement& element, QStringView attribute) override;
    AccessibilityRead readParameterized(const AccessibilityElement& element, QStringView attribute,
                                        const AccessibilityValue& parameter) override;
    AccessibilityRead isSettable(const AccessibilityElement& element, QStringView attribute) override;
    AccessibilityStatus write(const AccessibilityElement& element, QStringView attribute,
                              const AccessibilityValue& value) override;
    std::optional<qint32> processIdentifier(const AccessibilityElement& element) override;
    AccessibilityStatus requestFullTrees() override;

    // Whether `element` is one of this process's own objects.
    static bool isOwn(const AccessibilityElement& element);

private:
    std::unique_ptr<Accessibility> m_others;
};
