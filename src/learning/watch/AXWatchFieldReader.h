#pragma once
// The live watch reader: the delivered field over the accessibility calls
// of WatchAXPrimitives. The field is read through a handle of the reader's
// own with a 0.1 s call time-out; the handle received with the delivery is
// never given a time-out. The lock guards the handles only: every call is
// made outside it, so a slow application never blocks another caller.
#include "insertion/WatchDelivery.h"
#include "learning/watch/WatchAXPrimitives.h"
#include "learning/watch/WatchFieldReading.h"

#include <QMutex>
#include <QRect>

class AXWatchFieldReader final : public WatchFieldReading {
public:
    static constexpr std::chrono::milliseconds callTimeout{100};
    static constexpr int wholeValueLimit = 20000;
    static constexpr int placeholderCheckLimit = 512;
    static constexpr int sendButtonReachWidth = 120;
    static constexpr int sendButtonReachHeight = 80;
    static constexpr int invalidElementCode = -25202;
    static inline const QStringView placeholderAttribute = u"AXPlaceholderValue";

    explicit AXWatchFieldReader(const WatchDelivery& delivery,
                                WatchAXPrimitives primitives = WatchAXPrimitives::live());

    WatchIdentity identity() override;
    std::optional<int> count() override;
    std::optional<TextRange> caret() override;
    std::optional<WatchRead> read(const WatchReadPlan& plan) override;
    std::optional<QString> placeholder() override;
    bool rebind(const std::function<bool(const QString&)>& accepting) override;
    bool movedFocusIsNearbyButton() override;
    void prepare() override;
    void release() override;

private:
    std::optional<AccessibilityElement> focusedElement();
    bool windowCheck();
    std::optional<QRect> frame(const AccessibilityElement& element);
    std::optional<AccessibilityElement> isolatedHandle();
    std::optional<QString> text(const AccessibilityElement& element, QStringView attribute);

    const qint32 m_pid;
    const std::optional<AccessibilityElement> m_window;
    const std::optional<QString> m_role;
    const std::optional<QString> m_subrole;
    const bool m_chromium;
    const WatchAXPrimitives m_primitives;

    QMutex m_lock;
    std::optional<AccessibilityElement> m_current;
    std::optional<AccessibilityElement> m_isolated;
    std::optional<AccessibilityElement> m_movedFocus;
    bool m_prepared = false;
};
