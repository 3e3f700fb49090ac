#include "meeting/capture/MeetingCaptureError.h"

QString MeetingCaptureError::logText() const
{
    switch (m_kind) {
    case Kind::soundServer:
        return QStringLiteral("sound server: %1: %2").arg(m_operation, m_reason);
    case Kind::alreadyRecording:
        return QStringLiteral("already recording");
    case Kind::sourceUnavailable:
        return QStringLiteral("source unavailable");
    case Kind::unsupportedFormat:
        return QStringLiteral("unsupported format");
    case Kind::sourceChanged:
        return QStringLiteral("source changed");
    case Kind::noFrames:
        return QStringLiteral("no frames");
    case Kind::droppedFrames:
        return QStringLiteral("dropped frames");
    }
    return QString();
}
