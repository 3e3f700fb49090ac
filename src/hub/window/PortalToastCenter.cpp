#include "hub/window/PortalToastCenter.h"

#include "core/time/Clock.h"
#include "core/time/LiveClock.h"

#include <QPointer>

PortalToastCenter::PortalToastCenter(Clock* clock, QObject* parent)
    : QObject(parent)
    , m_clock(clock ? *clock : LiveClock::shared())
{
}

PortalToastCenter::~PortalToastCenter()
{
    m_expiry.cancel();
}

void PortalToastCenter::show(const PortalToastMessage& message, bool expires)
{
    m_expiry.cancel();
    m_current = message;
    emit currentChanged();
    const auto duration = message.duration();
    if (!expires || !duration)
        return;
    QPointer<PortalToastCenter> self(this);
    const QUuid id = message.id;
    m_expiry = m_clock.schedule(*duration, [self, id] {
        if (self && self->m_current && self->m_current->id == id) {
            self->m_current.reset();
            emit self->currentChanged();
        }
    });
}

void PortalToastCenter::dismiss()
{
    m_expiry.cancel();
    if (!m_current)
        return;
    m_current.reset();
    emit currentChanged();
}
