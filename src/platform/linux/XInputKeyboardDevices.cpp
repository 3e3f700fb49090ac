#include "platform/linux/XInputKeyboardDevices.h"

#include "core/shared/SharedInstances.h"
#include "core/shared/SharedSlot.h"
#include "platform/linux/SysfsInputBus.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

namespace {
SharedSlot<KeyboardDevices>& slot()
{
    static SharedSlot<KeyboardDevices> instance;
    return instance;
}
}

XInputKeyboardDevices::XInputKeyboardDevices(QString sysRoot)
    : m_sysRoot(std::move(sysRoot))
{
}

std::optional<quint16> XInputKeyboardDevices::bus(int deviceId)
{
    const QString node = deviceNode(deviceId);
    if (node.isEmpty())
        return std::nullopt;
    return SysfsInputBus::read(m_sysRoot, node);
}

QString XInputKeyboardDevices::deviceNode(int deviceId)
{
    Display* display = m_display.display();
    if (!display || deviceId <= 0)
        return {};
    QMutexLocker lock(&m_display.mutex());
    const Atom property = XInternAtom(display, "Device Node", True);
    if (property == None)
        return {};
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // A device gone since its event is an X error, which the connection
    // ignores: the status then says so.
    const Status status
        = XIGetProperty(display, deviceId, property, 0, 256, False, XA_STRING, &type, &format, &count, &after, &data);
    QString node;
    if (status == Success && data && type == XA_STRING && format == 8) {
        QByteArray text(reinterpret_cast<const char*>(data), qsizetype(count));
        if (const auto end = text.indexOf('\0'); end >= 0)
            text.truncate(end);
        node = QString::fromLocal8Bit(text);
    }
    if (data)
        XFree(data);
    return node;
}

KeyboardDevices& KeyboardDevices::shared()
{
    SharedInstances::registerReset([] { KeyboardDevices::resetForTests(); });
    return slot().get([] { return std::make_shared<XInputKeyboardDevices>(); });
}

void KeyboardDevices::resetForTests(std::shared_ptr<KeyboardDevices> fake)
{
    const auto replaced = slot().replace(std::move(fake));
}
