#pragma once
// Output volume through the sound server's client library: a device is a
// sink, its identifier the sink's name, its volume the loudest channel as a
// fraction of the nominal 100 %. Each call opens a short-lived connection
// with a time-out, so a missing or stuck server reads as "no device" instead
// of hanging the caller.
#include "platform/OutputVolumeControl.h"

#include <chrono>

class PulseOutputVolume : public OutputVolumeControl {
public:
    explicit PulseOutputVolume(std::chrono::milliseconds timeout = std::chrono::milliseconds(1500));

    std::optional<QString> defaultDeviceUID() override;
    std::optional<float> volume(const QString& deviceUID) override;
    bool setVolume(float volume, const QString& deviceUID) override;

private:
    std::chrono::milliseconds m_timeout;
};
