#pragma once
// The application tap on a PulseAudio server: a record stream on the
// monitor of the sink that plays the chosen sink input, restricted to that
// one sink input (pa_stream_set_monitor_stream), so other applications'
// sound on the same device stays out. The server's read callback only
// splits what it reads into blocks and calls the reader; sink-input events
// (removed, changed format) and the record stream's own failure (the server
// ends it when the sink input goes or moves) are reported through the change
// callback.
#include "platform/ApplicationAudioTap.h"

#include <mutex>

class PulseConnection;
struct pa_stream;

class PulseApplicationAudioTap final : public ApplicationAudioTap {
public:
    PulseApplicationAudioTap();
    ~PulseApplicationAudioTap() override;

    std::vector<PlaybackStream> playbackStreams() override;
    void open(uint32_t index, const QString& name) override;
    Format format() override;
    void setOnChange(std::function<void()> onChange) override;
    void setReader(Reader reader) override;
    void start() override;
    void stop() override;
    void close() override;

    // Entry points of the C callbacks (mainloop thread, lock held).
    void handleRead(pa_stream* stream);
    void handleStreamState(pa_stream* stream);
    void handleEvent(unsigned facility, unsigned type, uint32_t index);
    void handleChangedSinkInput(double rate, uint32_t channels);

private:
    void closeLocked();
    void notifyChange();
    void deliver(const void* data, std::size_t bytes);

    std::unique_ptr<PulseConnection> m_connection;
    // Touched under the mainloop lock.
    pa_stream* m_stream = nullptr;
    uint32_t m_sinkInput = 0;
    double m_openedRate = 0;
    bool m_changeReported = false;
    Reader m_reader;
    // Stamps: the first read anchors the sample count on the uptime clock.
    bool m_anchored = false;
    uint64_t m_anchorNanos = 0;
    uint64_t m_framesSinceAnchor = 0;

    std::mutex m_changeMutex;
    std::function<void()> m_onChange;
};
