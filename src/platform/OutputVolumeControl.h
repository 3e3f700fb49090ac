#pragma once
// The main volume of audio output devices, addressed by a stable device
// identifier so that a lowered device is found again even after the default
// output has changed. Volumes are fractions from 0 to 1.
#include <QString>
#include <memory>
#include <optional>

class OutputVolumeControl {
public:
    virtual ~OutputVolumeControl() = default;

    // The identifier of the current default output device, if there is one.
    virtual std::optional<QString> defaultDeviceUID() = 0;
    // Absent when the device is gone or has no readable volume.
    virtual std::optional<float> volume(const QString& deviceUID) = 0;
    // True when the device took the value (clamped to 0...1).
    virtual bool setVolume(float volume, const QString& deviceUID) = 0;

    // The process's control: the sound server's output volume, made on first
    // use, or the one a test installed.
    static OutputVolumeControl& shared();
    // Makes `control` the shared one until the next reset.
    static void installForTests(std::shared_ptr<OutputVolumeControl> control);
    static void resetForTests();
};
