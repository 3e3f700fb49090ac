#include "hub/window/PortalSettingsFocusReturn.h"

#include <QApplication>
#include <QMetaObject>

PortalSettingsFocusReturn::PortalSettingsFocusReturn(QWidget* host, QObject* parent)
    : QObject(parent)
    , m_host(host)
{
}

void PortalSettingsFocusReturn::capture()
{
    ++m_generation;
    m_window = m_host ? m_host->window() : nullptr;
    m_responder = m_window ? m_window->focusWidget() : nullptr;
}

void PortalSettingsFocusReturn::restore()
{
    const int noted = m_generation;
    QPointer<PortalSettingsFocusReturn> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, noted] {
            if (self)
                self->restoreStep(noted);
        },
        Qt::QueuedConnection);
}

void PortalSettingsFocusReturn::discard()
{
    forget();
}

void PortalSettingsFocusReturn::restoreStep(int noted)
{
    if (noted != m_generation)
        return;
    // Focus goes back only into the window it came from, while that window
    // is still the active one and the remembered widget still lies in it.
    if (m_window && m_window->isActiveWindow() && m_host && m_host->window() == m_window && m_responder
        && m_window->isAncestorOf(m_responder))
        m_responder->setFocus(Qt::OtherFocusReason);
    forget();
}

void PortalSettingsFocusReturn::forget()
{
    ++m_generation;
    m_window = nullptr;
    m_responder = nullptr;
}
