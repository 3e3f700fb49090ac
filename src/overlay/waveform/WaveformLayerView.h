#pragma once
// Draws the waveform bars: one shape layer whose path holds all 27 bars as
// capsules, masked by a ramp that fades both ends, and animated over one tick
// from each tick's heights to the next so 30 updates a second look
// continuous. It listens to its feed only while it is visible in a window;
// until the microphone is live the bars are drawn at half opacity.
#include "core/time/Clock.h"
#include "overlay/layers/FrameDriver.h"
#include "overlay/layers/Layer.h"
#include "overlay/waveform/WaveformFeedListener.h"

#include <QPointer>
#include <QWidget>

class WaveformFeed;

class WaveformLayerView : public QWidget, public WaveformFeedListener {
public:
    static constexpr double barWidth = 2;
    static constexpr double barStep = 4;

    explicit WaveformLayerView(Clock& clock, QWidget* parent = nullptr);
    ~WaveformLayerView() override;

    void attach(WaveformFeed& feed);
    void stopListening();
    // The feed tells its views when it goes away.
    void feedGone() { m_feed = nullptr, m_listening = false; }
    WaveformFeed* feed() const { return m_feed; }
    bool isListening() const { return m_listening; }

    void waveformDidUpdate(const QList<double>& levels, bool live, bool animated) override;

    QList<QRectF> barRects() const { return barRects(m_heights); }
    QList<QRectF> barRects(const QList<double>& heights) const;
    static QPainterPath path(const QList<QRectF>& rects);

    const QList<double>& heights() const { return m_heights; }
    Layer& barsLayer() { return m_bars; }
    // Draws the bars as they present themselves at `now`.
    void paintAt(QPainter& painter, Clock::Duration now);

    QSize sizeHint() const override { return QSize(110, 24); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void updateListening();
    void place(bool animated, bool liveChanged);

    Clock& m_clock;
    // The feed outlives its views (the model owns it); held as a raw pointer
    // that stopListening() and the feed's own weak table keep honest.
    WaveformFeed* m_feed = nullptr;
    Layer m_bars;
    Layer m_edges;
    QList<double> m_heights;
    bool m_live = false;
    bool m_listening = false;
    QList<double> m_tickFrom;
    QList<double> m_tickTo;
    Clock::Duration m_tickStart{};
    FrameDriver m_frames;
};
