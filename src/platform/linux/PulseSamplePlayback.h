#pragma once
// SamplePlayback through the sound server's sample cache: each clip is
// uploaded once per connection and then played by the server itself, so a
// cue costs one small request and no stream of our own. The requests never
// wait for their answers: a play that is still waiting for its upload plays
// when the upload ends, and a stop that comes before the server named the
// sound it started silences that sound once the name arrives.
//
// Everything below m_connection is guarded by the connection's mainloop
// lock: the main thread changes it under the lock, and libpulse runs the
// handlers with the lock held. The connection, and with it the mainloop
// thread, ends in the destructor before anything it may call is freed.
#include "platform/SamplePlayback.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class PulseConnection;
struct pa_stream;

class PulseSamplePlayback final : public SamplePlayback {
public:
    PulseSamplePlayback();
    ~PulseSamplePlayback() override;

    void upload(const QString& name, const SampleClip& clip) override;
    void play(const QString& name, float volume) override;
    void stop(const QString& name) override;

    // The name the server's cache knows `name` by. The cache is shared by
    // every client of the server, so the process id keeps two running copies
    // of the program from replacing, playing or removing each other's clips.
    static QByteArray serverName(const QString& name);

    // libpulse's callbacks (mainloop thread, lock held).
    void handleStreamState(pa_stream* stream);
    void handleUploadWrite(pa_stream* stream, std::size_t bytes);
    void handlePlayed(uint32_t sinkInput);
    void handleEvent(unsigned facility, unsigned type, uint32_t index);

private:
    enum class Upload { none, sending, finishing, ready };

    struct Sample {
        QString name;
        QByteArray serverName;
        SampleClip clip;
        Upload upload = Upload::none;
        pa_stream* stream = nullptr;
        qsizetype sent = 0;
        // A play asked before the upload ended.
        std::optional<float> pendingVolume;
        // Plays are numbered; every play up to `stoppedAt` is to be silent.
        uint64_t played = 0;
        uint64_t stoppedAt = 0;
        std::vector<uint32_t> sinkInputs;
    };

    // A play request whose answer (the sound's sink input) has not come yet;
    // the server answers a connection's requests in order.
    struct PendingPlay {
        QString name;
        uint64_t serial;
    };

    bool connect();
    bool isReadyLocked() const;
    void forgetServer();
    void dropStreamLocked(Sample& sample);
    void startUploadLocked(Sample& sample);
    void playLocked(Sample& sample, float volume);
    void killLocked(uint32_t sinkInput);
    void removeSamplesLocked();
    Sample* sampleOf(pa_stream* stream);

    std::unique_ptr<PulseConnection> m_connection;
    std::map<QString, Sample> m_samples;
    std::deque<PendingPlay> m_pendingPlays;
    // Main thread only: the absent server has been logged since it was last
    // there.
    bool m_silenceLogged = false;
};
