#pragma once
// Turns the microphone levels of a recording into the heights of the overlay's
// waveform bars. The audio thread pushes single levels; 30 times a second the
// main thread samples the latest, smooths it, keeps a short history and
// spreads it from the centre bar outwards, with a small per-bar weight and
// drift so neighbours don't move in lockstep. `micLive` says whether anything
// audible arrived since the start; the views dim the bars until it has.
#include "core/time/Clock.h"
#include "overlay/model/OverlayStrictTimer.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>
#include <mutex>

class WaveformLayerView;

class WaveformFeed {
public:
    static constexpr std::chrono::duration<double> tickLength{1.0 / 30};
    static constexpr double driftAmplitude = 0.03;
    static int barCount();
    // Per-bar gain, drift frequency (cycles per second) and drift phase.
    static const QList<double>& weights();
    static const QList<double>& driftFrequency();
    static const QList<double>& driftPhase();

    // Ticks run on `clock` (null: the live clock).
    explicit WaveformFeed(Clock* clock = nullptr);
    ~WaveformFeed();
    WaveformFeed(const WaveformFeed&) = delete;
    WaveformFeed& operator=(const WaveformFeed&) = delete;

    // Any thread (the audio thread): remembers the level under the lock.
    void push(float level);
    // Main thread.
    void start();
    void stop();
    void tick();
    bool isRunning() const { return m_timer != nullptr; }

    const QList<double>& levels() const { return m_levels; }
    bool micLive() const { return m_micLive; }
    double smoothed() const { return m_smoothed; }

    // `listener` must be a QObject that implements WaveformFeedListener; it is
    // held weakly and called at once with the current levels.
    void addListener(QObject* listener);
    void removeListener(QObject* listener);
    int listenerCount() const;

    // A waveform view that is in no parent, from a pool of at most three.
    WaveformLayerView* reusableView();

private:
    void notify(bool animated);

    Clock& m_clock;
    mutable std::mutex m_lock;
    double m_latest = 0; // guarded by m_lock
    bool m_heard = false; // guarded by m_lock
    QList<double> m_levels;
    bool m_micLive = false;
    qint64 m_ticks = 0;
    double m_smoothed = 0;
    QList<double> m_history;
    std::unique_ptr<OverlayStrictTimer> m_timer;
    QList<QPointer<QObject>> m_listeners;
    QList<QPointer<WaveformLayerView>> m_pool;
};
