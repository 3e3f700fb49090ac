#pragma once
// KeyboardDevices over XInput2: the device's "Device Node" property names
// its evdev node, whose bus sysfs tells (SysfsInputBus).
#include "platform/KeyboardDevices.h"
#include "platform/linux/X11Display.h"

#include <QString>

class XInputKeyboardDevices final : public KeyboardDevices {
public:
    explicit XInputKeyboardDevices(QString sysRoot = QStringLiteral("/sys"));

    std::optional<quint16> bus(int deviceId) override;

private:
    QString deviceNode(int deviceId);

    QString m_sysRoot;
    X11Display m_display;
};
