#pragma once
// Records what one application plays, and nothing else: the application's
// playback stream on the sound server, taken through a record stream that
// monitors that one stream (not the whole output device), delivered as mono
// 32-bit float at the playback stream's own rate.
//
// The steps mirror how the meeting capture builds a session: list the
// playback streams, open a monitor of one (paused), read its format, then
// start, stop and close. Members that talk to the server throw
// SoundServerError. The reader runs on the sound server's thread, which
// must never wait: copy the samples and hand them on.
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ApplicationAudioTap {
public:
    // One application's playback stream as the server lists it, with the
    // process that plays it as /proc tells it.
    struct PlaybackStream {
        uint32_t index = 0;
        qint32 processID = 0;
        qint32 parentProcessID = 0;
        // The process's executable, symbolic links resolved; empty when unreadable.
        QString executable;
        double sampleRate = 0;
        uint32_t channels = 0;
        bool corked = false;
    };

    struct Format {
        bool isFloat = false;
        bool isBigEndian = false;
        double sampleRate = 0;
        uint32_t channels = 0;
        uint32_t bitsPerChannel = 0;
        uint32_t bytesPerFrame = 0;

        friend bool operator==(const Format&, const Format&) = default;
    };

    // One block of samples; the pointer is valid only during the call.
    struct Buffer {
        const void* data = nullptr;
        std::size_t bytes = 0;
        uint32_t channels = 0;
    };
    // (the blocks of one delivery, the uptime in nanoseconds of the first
    // sample; absent when the server gave no usable timing)
    using Reader = std::function<void(const std::vector<Buffer>&, std::optional<uint64_t> firstSampleUptimeNanos)>;

    // The largest block one delivery carries; larger reads are split.
    static constexpr std::size_t maximumBufferBytes = 262144;

    virtual ~ApplicationAudioTap() = default;

    virtual std::vector<PlaybackStream> playbackStreams() = 0;
    // Opens a paused monitor of playback stream `index`, asking for mono
    // float at that stream's rate; `name` is what the sound server's
    // recording list shows for it.
    virtual void open(uint32_t index, const QString& name) = 0;
    // The monitored playback stream's format as it is now (mono float at its
    // current rate); throws when the stream is gone.
    virtual Format format() = 0;
    // Called on the server's thread once the monitored stream changed its
    // format, moved, or went away (its application stopped playing or quit).
    virtual void setOnChange(std::function<void()> onChange) = 0;
    virtual void setReader(Reader reader) = 0;
    virtual void start() = 0;
    // Pauses; once it returns no reader call runs.
    virtual void stop() = 0;
    // Releases the monitor; safe to call again and without open.
    virtual void close() = 0;

    // This machine's sound server (platform/linux).
    static std::unique_ptr<ApplicationAudioTap> makeLive();
};
