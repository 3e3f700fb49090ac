#pragma once
// The bus of an evdev device node, read from the kernel's input class in
// sysfs. The root is a parameter so that a folder laid out like sysfs
// stands in for it in tests.
#include <QString>
#include <optional>

class SysfsInputBus {
public:
    // For "/dev/input/event3": <sysRoot>/class/input/event3/device/id/bustype
    // (hexadecimal). Absent for a node that is not an event device or a
    // file that is missing or unreadable.
    static std::optional<quint16> read(const QString& sysRoot, const QString& deviceNode);
};
