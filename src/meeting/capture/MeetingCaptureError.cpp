#include "meeting/capture/MeetingCaptureError.h"

QString MeetingCaptureError::logText() const
{
    if (m_kind == Kind::soundServer)
        return QStringLiteral("%1: %2: %3").arg(::rawValue(m_kind), m_operation, m_reason);
    return ::rawValue(m_kind);
}
