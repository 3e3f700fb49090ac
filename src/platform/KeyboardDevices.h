#pragma once
// Which bus a keyboard device hangs on, so that the learner can tell a
// keyboard it can follow key by key from one whose keys another program
// makes up (a virtual or unknown device).
#include <QtGlobal>
#include <memory>
#include <optional>

class KeyboardDevices {
public:
    // Bus numbers as the kernel gives them for input devices.
    static constexpr quint16 usbBus = 0x03;
    static constexpr quint16 bluetoothBus = 0x05;
    static constexpr quint16 virtualBus = 0x06;
    static constexpr quint16 i8042Bus = 0x11;
    static constexpr quint16 i2cBus = 0x18;
    static constexpr quint16 hostBus = 0x19; // devices of the platform itself
    static constexpr quint16 spiBus = 0x1C;

    virtual ~KeyboardDevices() = default;

    // The bus of the input device `deviceId` (InputEvent::sourceDevice);
    // absent when the device is gone or has no kernel device behind it.
    // Main thread only.
    virtual std::optional<quint16> bus(int deviceId) = 0;

    static KeyboardDevices& shared();
    // Installs `fake` for tests (null: the real one again, made on next use).
    static void resetForTests(std::shared_ptr<KeyboardDevices> fake = nullptr);
};
