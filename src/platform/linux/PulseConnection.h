#pragma once
// One connection to the PulseAudio (or PipeWire-Pulse) server on its own
// threaded mainloop. Every wait is bounded: a server that does not answer
// costs at most the given time-out and a SoundServerError.
#include "platform/AudioSourceInfo.h"

#include <QString>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_operation;

class PulseConnection {
public:
    static constexpr std::chrono::milliseconds connectTimeout{1500};
    static constexpr std::chrono::milliseconds queryTimeout{1000};

    PulseConnection();
    // Quits the mainloop (joining its thread) before freeing anything.
    ~PulseConnection();
    PulseConnection(const PulseConnection&) = delete;
    PulseConnection& operator=(const PulseConnection&) = delete;

    // Connects if not connected; throws SoundServerError on refusal or
    // time-out. Safe to call again after a failure.
    void ensureConnected();
    bool isConnected();

    std::vector<AudioSourceInfo> sources();
    std::optional<AudioSourceInfo> source(uint32_t id);
    std::optional<AudioSourceInfo> sourceNamed(const QString& name);
    QString defaultSourceName();

    pa_threaded_mainloop* mainloop() const { return m_mainloop; }
    pa_context* context() const { return m_context; }

    // Waits (mainloop lock held by the caller) until `done` answers true or
    // the time-out passes; the lock is released while waiting.
    bool waitLocked(const std::function<bool()>& done, std::chrono::milliseconds timeout);
    // Waits for an operation (lock held); cancels it on time-out. Throws.
    void finishLocked(pa_operation* operation, const char* what);

    // The ids used by the product are the server's indices plus one, so
    // that 0 can mean "no device".
    static uint32_t idFromIndex(uint32_t index) { return index + 1; }
    static uint32_t indexFromID(uint32_t id) { return id - 1; }

private:
    void tearDown();

    pa_threaded_mainloop* m_mainloop = nullptr;
    pa_context* m_context = nullptr;
};
