#pragma once
// One capture stream on the sound server: the platform half of the live
// microphone engine. It connects on first use, records from the selected
// source (or the server's default input) and hands every captured block of
// interleaved float samples to its reader on its own audio thread.
//
// Members that talk to the server throw SoundServerError: its kind tells a
// server that cannot be used from one that has no input to record from.
#include "platform/AudioInputFormat.h"

#include <cstdint>
#include <functional>
#include <optional>

class AudioInputStream {
public:
    using Reader = std::function<void(const float* samples, uint32_t frames, AudioInputFormat format)>;

    virtual ~AudioInputStream() = default;

    // Connects to the server if not yet connected. Never throws.
    virtual void prepare() = 0;
    // The source in use: the stream's while recording, otherwise the
    // selected one or the server's default input; 0 when there is none.
    virtual uint32_t sourceID() = 0;
    // The native format of that source; zeros when there is none.
    virtual AudioInputFormat sourceFormat() = 0;
    // What the reader receives: the stream's actual format while recording,
    // otherwise the format the next start will ask for.
    virtual AudioInputFormat streamFormat() = 0;
    virtual bool isBluetooth() = 0;
    virtual void selectSource(uint32_t id) = 0;
    // Asks for this format at the next start (absent: the source's own).
    virtual void setRequestedFormat(std::optional<AudioInputFormat> format) = 0;
    // Replaces the reader; returns once no call of the previous reader is
    // under way. An empty reader drops the audio.
    virtual void setReader(Reader reader) = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isRunning() = 0;
    // Called on the server's thread when the source, its format or the
    // default input changed under a running stream.
    virtual void setOnChange(std::function<void()> onChange) = 0;
};
