#pragma once
// What the audio capture needs from an audio engine: one input device, one
// tap that receives every captured buffer on the engine's audio thread, and
// start/stop/rebuild. Implemented by the live engine over the sound server,
// by the time-boxed wrapper around it and by the file-fed test engine.
//
// "May fail" members throw (an AudioError or the platform's AppError);
// members documented as unable to fail never throw.
#include "audio/AudioFormat.h"

#include <cstdint>
#include <functional>
#include <optional>

class AudioPCMBuffer;

class AudioCaptureEngine {
public:
    using TapBlock = std::function<void(const AudioPCMBuffer&)>;

    virtual ~AudioCaptureEngine() = default;

    // The engine is running. May fail.
    virtual bool isRunning() = 0;
    // Identifier of the current input device (see AudioDevices). May fail.
    virtual uint32_t deviceID() = 0;
    // The format the engine hands to the tap. May fail.
    virtual AudioFormat inputFormat() = 0;
    // The format of the input hardware. May fail.
    virtual AudioFormat hardwareFormat() = 0;
    // The current input is a Bluetooth device. May fail.
    virtual bool isBluetoothInput() = 0;

    // Called when the platform reports that the engine's configuration
    // changed; it may be called on any thread.
    virtual std::function<void()> onConfigurationChange() const = 0;
    virtual void setOnConfigurationChange(std::function<void()> callback) = 0;

    // Warms the engine up before the first recording. Cannot fail.
    virtual void prepare() = 0;
    // Makes the given device the engine's input. May fail.
    virtual void selectDevice(uint32_t id) = 0;
    // Installs the one tap; `block` receives each captured buffer on the
    // engine's audio thread. An absent format means the engine's own
    // output format. May fail.
    virtual void installTap(TapBlock block, std::optional<AudioFormat> format) = 0;
    // Cannot fail.
    virtual void removeTap() = 0;
    // May fail.
    virtual void start() = 0;
    // Cannot fail.
    virtual void stop() = 0;
    // Throws the platform engine away and makes a fresh one. Cannot fail.
    virtual void rebuild() = 0;
    // The engine can no longer be used and must be rebuilt before the next
    // start.
    virtual bool needsRebuild() const { return false; }
};
