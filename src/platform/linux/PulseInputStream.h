#pragma once
// A capture stream on the PulseAudio server. The server's read callback is
// kept tiny: it copies the samples out and hands them to this stream's own
// audio thread, which calls the reader. Source removal, a changed source
// format, a moved stream and a new default input are reported through the
// change callback.
#include "platform/AudioInputStream.h"
#include "platform/AudioSourceInfo.h"

#include <QString>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class PulseConnection;
struct pa_stream;
struct pa_context;
struct pa_source_info;
struct pa_server_info;

class PulseInputStream : public AudioInputStream {
public:
    PulseInputStream();
    ~PulseInputStream() override;

    void prepare() override;
    uint32_t sourceID() override;
    AudioInputFormat sourceFormat() override;
    AudioInputFormat streamFormat() override;
    bool isBluetooth() override;
    void selectSource(uint32_t id) override;
    void setRequestedFormat(std::optional<AudioInputFormat> format) override;
    void setReader(Reader reader) override;
    void start() override;
    void stop() override;
    bool isRunning() override;
    void setOnChange(std::function<void()> onChange) override;

    // Entry points of the C callbacks (mainloop thread, lock held).
    void handleRead(pa_stream* stream);
    void handleStreamState(pa_stream* stream);
    void handleMoved();
    void handleEvent(unsigned facility, unsigned type, uint32_t index);
    void handleChangedSource(const pa_source_info& source);
    void handleServer(const pa_server_info& server);

private:
    struct Block {
        std::vector<float> samples;
        uint32_t frames = 0;
        AudioInputFormat format;
    };

    void connect();
    std::optional<AudioSourceInfo> currentSource();
    void stopLocked();
    void notifyChange();
    void enqueue(const void* data, size_t bytes);
    void deliverLoop();

    std::unique_ptr<PulseConnection> m_connection;
    bool m_subscribed = false;
    // Touched under the mainloop lock.
    pa_stream* m_stream = nullptr;
    AudioInputFormat m_streamFormat;
    uint32_t m_streamSourceIndex = 0;
    AudioInputFormat m_sourceFormatAtStart;
    QString m_defaultAtStart;
    bool m_hasSelection = false;
    bool m_changeReported = false;

    QString m_selectedName;
    std::optional<AudioInputFormat> m_requested;

    std::mutex m_changeMutex;
    std::function<void()> m_onChange;

    std::mutex m_readerMutex;
    Reader m_reader;

    static constexpr size_t maxQueuedBlocks = 256;
    std::mutex m_queueMutex;
    std::condition_variable m_queueChanged;
    std::deque<Block> m_queue;
    bool m_quit = false;
    std::thread m_audioThread;
};
