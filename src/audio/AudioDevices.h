#pragma once
// Questions about input devices, asked of the sound server afresh on every
// call (nothing is cached). Device identifiers are never 0; no function
// here fails: an unreadable answer is absent, false, 0 or "unknown".
#include <QString>
#include <cstdint>
#include <optional>

namespace AudioDevices {
std::optional<uint32_t> defaultInputDeviceID();
// The first built-in input with at least one channel, in server order.
std::optional<uint32_t> builtInInputDeviceID();
bool isAlive(uint32_t id);
bool isBluetooth(uint32_t id);
std::optional<QString> deviceName(uint32_t id);
QString transportName(uint32_t id);
int inputChannelCount(uint32_t id);
// "\"Name\", transport built-in" for log lines.
QString describe(uint32_t id);
// 3 (authorised) when the sound server accepts us, 2 (denied) otherwise.
int microphoneStatus();
}
