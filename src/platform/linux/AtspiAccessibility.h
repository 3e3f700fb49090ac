#pragma once
// The accessibility seam over AT-SPI 2, spoken over Qt DBus on the session's
// accessibility bus. Every call runs on one serial queue (one connection, one
// caller at a time) and is bounded by the element's messaging time-out.
#include "platform/Accessibility.h"

#include <QHash>
#include <QMutex>
#include <memory>

class SerialQueue;
class QDBusMessage;

class AtspiAccessibility final : public Accessibility {
public:
    AtspiAccessibility();
    ~AtspiAccessibility() override;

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

    // Why the bus could not be reached (empty while it can).
    QString unavailableReason();

private:
    struct Connection;
    template <typename T>
    T onQueue(const std::function<T(Connection&)>& work);

    std::unique_ptr<SerialQueue> m_queue;
    std::unique_ptr<Connection> m_connection;
};
