#include "overlay/waveform/WaveformLayerView.h"

#include "overlay/layers/LayerPainter.h"
#include "overlay/model/OverlayCounters.h"
#include "overlay/waveform/WaveformFeed.h"

#include <QEvent>
#include <QPainter>

namespace {
constexpr auto tick = std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(1.0 / 30));
constexpr auto fade = std::chrono::milliseconds(200);
const QString pathKey = QStringLiteral("path");
const QString opacityKey = QStringLiteral("opacity");
}

WaveformLayerView::WaveformLayerView(Clock& clock, QWidget* parent)
    : QWidget(parent)
    , m_clock(clock)
    , m_heights(WaveformFeed::barCount(), 2.0)
    , m_frames(clock, [this](Clock::Duration now) {
        update();
        m_bars.prune(now);
        return m_bars.isAnimating(now);
    })
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_bars.opacity = 0.5;
    m_bars.fillColor = Qt::white;
    m_bars.anchorPoint = QPointF(0, 0);
    m_edges.anchorPoint = QPointF(0, 0);
    m_edges.gradient = Layer::Gradient{{QColor(0, 0, 0, 0), Qt::black, Qt::black, QColor(0, 0, 0, 0)},
                                       {0, 0.18, 0.82, 1},
                                       QPointF(0, 0.5),
                                       QPointF(1, 0.5)};
    m_bars.setMask(&m_edges);
    place(false, false);
}

WaveformLayerView::~WaveformLayerView()
{
    stopListening();
}

void WaveformLayerView::attach(WaveformFeed& feed)
{
    if (m_feed && m_feed != &feed)
        stopListening();
    m_feed = &feed;
    updateListening();
    if (!m_listening)
        waveformDidUpdate(feed.levels(), feed.micLive(), false);
}

void WaveformLayerView::stopListening()
{
    if (m_feed)
        m_feed->removeListener(this);
    m_listening = false;
}

void WaveformLayerView::updateListening()
{
    if (!m_feed) {
        m_listening = false;
        return;
    }
    if (!isVisible()) {
        if (m_listening)
            m_feed->removeListener(this);
        m_listening = false;
        return;
    }
    if (!m_listening) {
        m_listening = true;
        m_feed->addListener(this); // applies the current levels at once
    }
}

bool WaveformLayerView::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ParentChange:
        updateListening();
        break;
    default:
        break;
    }
    return handled;
}

void WaveformLayerView::waveformDidUpdate(const QList<double>& levels, bool live, bool animated)
{
    const auto start = OverlayCounters::now();
    if (levels.size() == m_heights.size()) {
        for (qsizetype i = 0; i < levels.size(); ++i)
            m_heights[i] = levels[i] * 16 + 2;
    }
    const bool liveChanged = live != m_live;
    m_live = live;
    ++OverlayCounters::counters().waveformUpdates;
    place(animated, liveChanged);
    OverlayCounters::counters().waveformMs += OverlayCounters::millisecondsSince(start);
}

QList<QRectF> WaveformLayerView::barRects(const QList<double>& heights) const
{
    const double n = double(heights.size());
    const double span = barStep * n - (barStep - barWidth);
    const double x0 = (width() - span) / 2;
    const double midY = height() / 2.0;
    QList<QRectF> rects;
    rects.reserve(heights.size());
    for (qsizetype i = 0; i < heights.size(); ++i)
        rects.append(QRectF(x0 + barStep * double(i), midY - heights[i] / 2, barWidth, heights[i]));
    return rects;
}

QPainterPath WaveformLayerView::path(const QList<QRectF>& rects)
{
    QPainterPath out;
    for (const QRectF& r : rects) {
        const double radius = r.width() / 2;
        const double k = radius * 0.5523;
        const double midX = r.center().x();
        out.moveTo(r.left(), r.top() + radius);
        out.lineTo(r.left(), r.bottom() - radius);
        out.cubicTo(r.left(), r.bottom() - radius + k, midX - k, r.bottom(), midX, r.bottom());
        out.cubicTo(midX + k, r.bottom(), r.right(), r.bottom() - radius + k, r.right(), r.bottom() - radius);
        out.lineTo(r.right(), r.top() + radius);
        out.cubicTo(r.right(), r.top() + radius - k, midX + k, r.top(), midX, r.top());
        out.cubicTo(midX - k, r.top(), r.left(), r.top() + radius - k, r.left(), r.top() + radius);
        out.closeSubpath();
    }
    return out;
}

void WaveformLayerView::place(bool animated, bool liveChanged)
{
    const QRectF area(QPointF(0, 0), QSizeF(size()));
    if (m_bars.modelRect() != area) {
        m_bars.setFrame(area);
        m_edges.setFrame(QRectF(QPointF(0, 0), area.size()));
    }
    const Clock::Duration now = m_clock.uptime();
    const QPainterPath newPath = path(barRects(m_heights));
    if (animated) {
        QList<double> from = m_heights;
        if (m_tickTo.size() == m_heights.size()) {
            if (m_tickFrom.size() != m_tickTo.size()) {
                from = m_tickTo;
            } else {
                const double p = std::clamp(std::chrono::duration<double>(now - m_tickStart).count() * 30, 0.0, 1.0);
                for (qsizetype i = 0; i < from.size(); ++i)
                    from[i] = m_tickFrom[i] + (m_tickTo[i] - m_tickFrom[i]) * p;
            }
        }
        m_tickFrom = from;
        m_tickTo = m_heights;
        m_tickStart = now;
        m_bars.addAnimation(LayerAnimation::basic(LayerProperty::path, path(barRects(from)), newPath, tick), pathKey,
                            now);
    } else {
        m_bars.removeAnimation(pathKey);
        m_tickFrom = m_heights;
        m_tickTo = m_heights;
    }
    m_bars.path = newPath;
    const double target = m_live ? 1.0 : 0.5;
    if (m_bars.opacity != target) {
        if (animated && liveChanged)
            m_bars.addAnimation(
                LayerAnimation::basic(LayerProperty::opacity, m_bars.opacity, target, fade, TimingFunction::easeOut()),
                opacityKey, now);
        else
            m_bars.removeAnimation(opacityKey);
        m_bars.opacity = target;
    }
    if (animated)
        m_frames.kick();
    update();
}

void WaveformLayerView::paintAt(QPainter& painter, Clock::Duration now)
{
    painter.setRenderHint(QPainter::Antialiasing);
    LayerPainter::paint(painter, m_bars, now);
}

void WaveformLayerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintAt(painter, m_clock.uptime());
}

void WaveformLayerView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place(false, false);
}
