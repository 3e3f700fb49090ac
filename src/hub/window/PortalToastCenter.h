#pragma once
// The one toast shown at the bottom of the main window. A newer toast
// replaces the older at once; a toast that expires is taken away after its
// duration (1.8 s, 5.0 s with an action) unless a newer one took its place.
#include "ui/controls/PortalToastMessage.h"

#include "core/time/TimerHandle.h"

#include <QObject>
#include <optional>

class Clock;

class PortalToastCenter final : public QObject {
    Q_OBJECT
public:
    // `clock` null: the live clock.
    explicit PortalToastCenter(Clock* clock = nullptr, QObject* parent = nullptr);
    ~PortalToastCenter() override;

    const std::optional<PortalToastMessage>& current() const { return m_current; }
    // `expires` false (a seeded toast) or a sticky message: stays until
    // dismissed or replaced.
    void show(const PortalToastMessage& message, bool expires);
    void dismiss();

signals:
    void currentChanged();

private:
    Clock& m_clock;
    std::optional<PortalToastMessage> m_current;
    TimerHandle m_expiry;
};
