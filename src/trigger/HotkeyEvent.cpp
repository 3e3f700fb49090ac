#include "trigger/HotkeyEvent.h"

QString HotkeyEvent::description() const
{
    switch (m_kind) {
    case Kind::triggerDown:
        return QStringLiteral("triggerDown(%1)").arg(m_trigger.rawValue());
    case Kind::triggerUp:
        return QStringLiteral("triggerUp(%1)").arg(m_trigger.rawValue());
    case Kind::otherKeyDown:
        return QStringLiteral("otherKeyDown(%1)").arg(m_keyCode);
    case Kind::escape:
        return QStringLiteral("escape");
    case Kind::monitorInterrupted:
        return QStringLiteral("monitorInterrupted");
    case Kind::pasteLast:
        break;
    }
    return QStringLiteral("pasteLast");
}
