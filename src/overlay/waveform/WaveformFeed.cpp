#include "overlay/waveform/WaveformFeed.h"

#include "core/time/LiveClock.h"
#include "overlay/waveform/WaveformFeedListener.h"
#include "overlay/waveform/WaveformLayerView.h"
#include "product/SharedProduct.h"

#include <cmath>
#include <numbers>

namespace {

// One deterministic value in [0, 1) per bar; the mixing constant makes the
// three tables independent of each other.
QList<double> table(std::uint64_t mix, double base, double span)
{
    QList<double> values;
    for (int i = 0; i < WaveformFeed::barCount(); ++i) {
        const std::uint64_t x = std::uint64_t(i + 1) * 0x9E3779B97F4A7C15ULL;
        std::uint64_t z = x ^ (x >> 31) ^ mix;
        z *= 0xBF58476D1CE4E5B9ULL;
        z ^= z >> 29;
        values.append(base + span * (double(z % 10000) / 10000.0));
    }
    return values;
}

constexpr auto tickInterval = std::chrono::duration_cast<Clock::Duration>(WaveformFeed::tickLength);

}

int WaveformFeed::barCount()
{
    static const int count = int(SharedProduct::Metrics::overlayBarCount);
    return count;
}

const QList<double>& WaveformFeed::weights()
{
    static const QList<double> values = table(0x51, 0.9, 0.15);
    return values;
}

const QList<double>& WaveformFeed::driftFrequency()
{
    static const QList<double> values = table(0xA7, 0.15, 0.2);
    return values;
}

const QList<double>& WaveformFeed::driftPhase()
{
    static const QList<double> values = table(0x3D, 0, 2 * std::numbers::pi);
    return values;
}

WaveformFeed::WaveformFeed(Clock* clock)
    : m_clock(clock ? *clock : LiveClock::shared())
    , m_levels(barCount(), 0.0)
    , m_history(barCount() / 2 + 1, 0.0)
{
}

WaveformFeed::~WaveformFeed()
{
    m_timer.reset();
    for (const auto& listener : std::as_const(m_listeners)) {
        if (auto* view = dynamic_cast<WaveformLayerView*>(listener.data()))
            view->feedGone();
    }
    for (const auto& view : std::as_const(m_pool)) {
        if (view && view->feed() == this)
            view->feedGone();
        if (view && !view->parent())
            delete view.data();
    }
}

void WaveformFeed::push(float level)
{
    std::lock_guard lock(m_lock);
    m_latest = double(level);
    if (level > 0.02f)
        m_heard = true;
}

void WaveformFeed::start()
{
    stop();
    {
        std::lock_guard lock(m_lock);
        m_latest = 0;
        m_heard = false;
    }
    m_micLive = false;
    m_ticks = 0;
    m_timer = std::make_unique<OverlayStrictTimer>(m_clock, tickInterval, tickInterval, [this] { tick(); });
    notify(false);
}

void WaveformFeed::stop()
{
    m_timer.reset();
    {
        std::lock_guard lock(m_lock);
        m_latest = 0;
    }
    m_smoothed = 0;
    m_history.fill(0.0);
    m_levels = QList<double>(barCount(), 0.0);
    notify(false);
}

void WaveformFeed::tick()
{
    double latest = 0;
    bool heard = false;
    {
        std::lock_guard lock(m_lock);
        latest = m_latest;
        heard = m_heard;
    }
    m_smoothed += (latest - m_smoothed) * (latest > m_smoothed ? 0.7 : 0.3);
    m_history.removeLast();
    m_history.prepend(m_smoothed);

    // Seconds since the first tick: the drift is a sine of time.
    const double t = (double(m_ticks) * tickLength).count();
    const int centre = barCount() / 2;
    QList<double> levels(barCount(), 0.0);
    for (int k = 0; k <= centre; ++k) {
        const double envelope
            = (1 - 0.6 * double(k) / double(centre + 1)) * m_history[std::min<qsizetype>(k, m_history.size() - 1)];
        for (const int i : {centre + k, centre - k}) {
            const double drift
                = 1 + driftAmplitude * std::sin(2 * std::numbers::pi * driftFrequency()[i] * t + driftPhase()[i]);
            levels[i] = std::min(1.0, weights()[i] * drift * envelope);
        }
    }
    ++m_ticks;
    if (heard)
        m_micLive = true;
    m_levels = std::move(levels);
    notify(true);
}

void WaveformFeed::addListener(QObject* listener)
{
    if (!listener)
        return;
    if (!m_listeners.contains(listener))
        m_listeners.append(listener);
    if (auto* target = dynamic_cast<WaveformFeedListener*>(listener))
        target->waveformDidUpdate(m_levels, m_micLive, false);
}

void WaveformFeed::removeListener(QObject* listener)
{
    m_listeners.removeIf([listener](const QPointer<QObject>& entry) { return !entry || entry == listener; });
}

int WaveformFeed::listenerCount() const
{
    return int(
        std::count_if(m_listeners.begin(), m_listeners.end(), [](const auto& entry) { return !entry.isNull(); }));
}

void WaveformFeed::notify(bool animated)
{
    m_listeners.removeIf([](const QPointer<QObject>& entry) { return entry.isNull(); });
    const auto snapshot = m_listeners;
    for (const auto& entry : snapshot) {
        if (auto* target = dynamic_cast<WaveformFeedListener*>(entry.data()))
            target->waveformDidUpdate(m_levels, m_micLive, animated);
    }
}

WaveformLayerView* WaveformFeed::reusableView()
{
    m_pool.removeIf([](const QPointer<WaveformLayerView>& view) { return view.isNull(); });
    for (const auto& view : std::as_const(m_pool)) {
        if (!view->parent())
            return view;
    }
    auto* view = new WaveformLayerView(m_clock);
    view->resize(110, 24);
    if (m_pool.size() <= 2)
        m_pool.append(view);
    return view;
}
