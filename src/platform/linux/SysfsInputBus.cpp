#include "platform/linux/SysfsInputBus.h"

#include <QFile>
#include <QRegularExpression>

std::optional<quint16> SysfsInputBus::read(const QString& sysRoot, const QString& deviceNode)
{
    // The node's name becomes part of a path: only "eventN" is let through,
    // so a property holding "../" cannot point the read anywhere else.
    static const QRegularExpression eventNode(QStringLiteral("^/dev/input/(event[0-9]{1,6})$"));
    const auto match = eventNode.match(deviceNode);
    if (!match.hasMatch())
        return std::nullopt;
    QFile file(sysRoot + QStringLiteral("/class/input/") + match.captured(1) + QStringLiteral("/device/id/bustype"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool ok = false;
    const uint bus = QString::fromLatin1(file.read(16)).trimmed().toUInt(&ok, 16);
    if (!ok || bus > 0xFFFF)
        return std::nullopt;
    return quint16(bus);
}
