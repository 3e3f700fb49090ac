#include "platform/AccessibilityElement.h"

#include <algorithm>

AccessibilityElement::AccessibilityElement(QString service, QString path)
    : m_handle(std::make_shared<Handle>())
{
    m_handle->service = std::move(service);
    m_handle->path = std::move(path);
}

std::chrono::milliseconds AccessibilityElement::messagingTimeout() const
{
    return std::chrono::milliseconds(m_handle->timeoutMs.load());
}

void AccessibilityElement::setMessagingTimeout(std::chrono::milliseconds timeout) const
{
    m_handle->timeoutMs.store(std::max<std::int64_t>(timeout.count(), 1));
}

AccessibilityElement AccessibilityElement::separateHandle() const
{
    AccessibilityElement copy(m_handle->service, m_handle->path);
    copy.setMessagingTimeout(messagingTimeout());
    return copy;
}
