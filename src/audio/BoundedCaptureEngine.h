#pragma once
// The time-boxed engine the application puts around the live one. Every call
// of the inner engine runs on a serial queue that belongs to that engine;
// the caller waits at most `deadline`. A call that misses it abandons the
// engine (it is released only when its stuck call returns) and fails with
// AudioError::engineUnresponsive; rebuild() then lets the next call make a
// fresh engine on a fresh queue. While `stuckLimit` abandoned engines are
// still stuck, no engine is made and calls fail with
// AudioError::engineUnavailable.
//
// Used from one thread (the main thread in the application); the
// completions of abandoned engines arrive on the main queue.
#include "audio/AudioCaptureEngine.h"
#include "core/shared/LifetimeGuard.h"
#include "core/time/Clock.h"

#include <QString>
#include <chrono>
#include <memory>

class BoundedCaptureEngine : public AudioCaptureEngine {
public:
    using Duration = Clock::Duration;
    static constexpr Duration defaultDeadline = std::chrono::seconds(2);
    static constexpr int defaultStuckLimit = 2;
    static constexpr Duration defaultOrderWait = std::chrono::milliseconds(500);

    using Log = std::function<void(const QString&)>;
    using Factory = std::function<std::unique_ptr<AudioCaptureEngine>()>;

    // `clock` (LiveClock::shared() when null) measures how long an abandoned
    // engine stayed stuck. The waits themselves are real time: they bound a
    // call that may never return on another thread.
    BoundedCaptureEngine(Duration deadline, int stuckLimit, Duration orderWait, Log log, Factory make,
                         Clock* clock = nullptr);
    ~BoundedCaptureEngine() override;

    bool isRunning() override;
    uint32_t deviceID() override;
    AudioFormat inputFormat() override;
    AudioFormat hardwareFormat() override;
    bool isBluetoothInput() override;
    std::function<void()> onConfigurationChange() const override;
    void setOnConfigurationChange(std::function<void()> callback) override;
    void prepare() override;
    void selectDevice(uint32_t id) override;
    void installTap(TapBlock block, std::optional<AudioFormat> format) override;
    void removeTap() override;
    void start() override;
    void stop() override;
    void rebuild() override;
    bool needsRebuild() const override;

    int stuck() const { return m_stuck; }
    uint64_t created() const { return m_created; }
    // The label of the current slot's queue; empty without a slot.
    QString currentQueueLabel() const;

    struct Slot;

private:
    struct Forwarder;

    std::shared_ptr<Slot> liveSlot();
    template <typename T>
    T run(const char* operation, std::function<T(AudioCaptureEngine&)> body);
    void runIgnoringFailure(const char* operation, std::function<void(AudioCaptureEngine&)> body);
    void abandon(const std::shared_ptr<Slot>& slot, const char* operation);

    Duration m_deadline;
    int m_stuckLimit;
    Duration m_orderWait;
    Clock* m_clock;
    Log m_log;
    Factory m_make;
    std::shared_ptr<Slot> m_slot;
    std::shared_ptr<Slot> m_previous;
    int m_stuck = 0;
    uint64_t m_created = 0;
    std::shared_ptr<Forwarder> m_forwarder;
    // Watched by the completions queued on the main queue.
    LifetimeGuard m_lifetime;
};
