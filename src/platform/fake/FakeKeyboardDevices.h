#pragma once
// Keyboard buses for tests: devices the test names; every other one has none.
#include "platform/KeyboardDevices.h"

#include <QHash>

class FakeKeyboardDevices final : public KeyboardDevices {
public:
    QHash<int, quint16> buses;
    int asked = 0;

    std::optional<quint16> bus(int deviceId) override
    {
        ++asked;
        if (const auto it = buses.constFind(deviceId); it != buses.constEnd())
            return *it;
        return std::nullopt;
    }
};
