#include "ui/controls/PortalSwitch.h"

#include "product/L10n.h"
#include "ui/animation/ClockTween.h"
#include "ui/controls/PortalDisabledLook.h"
#include "ui/environment/PortalEnvironment.h"
#include "ui/environment/PortalLayoutProbes.h"
#include "ui/tokens/PortalAnimation.h"
#include "ui/tokens/PortalColor.h"
#include "ui/tokens/PortalMetrics.h"
#include "ui/type/PortalTextRun.h"
#include "ui/type/PortalTextStyle.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

constexpr double labelGap = 8;

}

PortalSwitch::PortalSwitch(const QString& label, bool showsLabel, QWidget* parent)
    : QAbstractButton(parent)
    , m_showsLabel(showsLabel)
{
    setText(L10n::show(label));
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

PortalSwitch::~PortalSwitch() = default;

QRectF PortalSwitch::trackRect() const
{
    const double x = m_showsLabel ? width() - Portal::Metrics::switchWidth : 0;
    return QRectF(x, (height() - Portal::Metrics::switchHeight) / 2, Portal::Metrics::switchWidth,
                  Portal::Metrics::switchHeight);
}

QSize PortalSwitch::sizeHint() const
{
    double width = Portal::Metrics::switchWidth;
    double height = Portal::Metrics::switchHeight;
    if (m_showsLabel) {
        const QFontMetricsF metrics(Portal::TextStyle::body.font());
        width += metrics.horizontalAdvance(text()) + labelGap;
        height = std::max(height, metrics.height());
    }
    return QSize(qCeil(width), qCeil(height));
}

void PortalSwitch::setPhysicalTarget(const std::optional<QString>& target)
{
    m_physicalTarget = target;
    reportTarget();
}

void PortalSwitch::setOnColour(const DynamicColor& colour)
{
    m_onColour = colour;
    update();
}

void PortalSwitch::reportTarget()
{
    if (!m_physicalTarget)
        return;
    if (const auto probes = PortalEnvironment::of(this).probes)
        probes->reportArea(this, trackRect(), *m_physicalTarget);
}

bool PortalSwitch::event(QEvent* event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move)
        reportTarget();
    return QAbstractButton::event(event);
}

bool PortalSwitch::hitButton(const QPoint& position) const
{
    return m_showsLabel ? rect().contains(position) : trackRect().contains(position);
}

void PortalSwitch::checkStateSet()
{
    // Set from code (a setting changed elsewhere): the knob goes there at once.
    if (m_tween)
        m_tween->stop();
    m_knob = isChecked() ? 1 : 0;
    update();
}

void PortalSwitch::nextCheckState()
{
    setChecked(!isChecked());
    moveKnob(isChecked());
}

void PortalSwitch::moveKnob(bool on)
{
    const PortalEnvironment environment = PortalEnvironment::of(this);
    const auto animation
        = Portal::animation(Portal::Animation::switchKnob(), environment.animates, environment.reducesMotion());
    const double from = on ? 0.0 : 1.0;
    const double to = on ? 1.0 : 0.0;
    ClockTween::on(m_tween, environment.animationClock()).start(animation, [this, from, to](double progress) {
        m_knob = from + (to - from) * progress;
        update();
    });
}

void PortalSwitch::paintEvent(QPaintEvent*)
{
    using namespace Portal;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_showsLabel) {
        painter.setPen(color(Tokens::ink1).resolve(this));
        PortalTextRun::draw(painter, QRectF(0, 0, trackRect().left() - labelGap, height()),
                            Qt::AlignLeft | Qt::AlignVCenter, TextStyle::body.font(), text());
    }
    // Only the track dims when disabled, never the label.
    painter.setOpacity(PortalDisabledLook::opacity(this));
    const QRectF track = trackRect();
    QPainterPath capsule;
    capsule.addRoundedRect(track, track.height() / 2, track.height() / 2);
    const DynamicColor on = m_onColour.value_or(color(Tokens::switchOn));
    painter.fillPath(capsule, (isChecked() ? on : color(Tokens::switchOff)).resolve(this));
    if (hasFocus()) {
        painter.setPen(QPen(color(Tokens::focusRing).resolve(this), 2));
        painter.drawRoundedRect(track.adjusted(-1, -1, 1, 1), track.height() / 2 + 1, track.height() / 2 + 1);
    }
    const double knob = Metrics::switchKnob;
    const double x = track.left() + Metrics::switchInset + Metrics::switchTravel * m_knob;
    const QRectF knobRect(x, track.top() + Metrics::switchInset, knob, knob);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 64));
    painter.drawEllipse(knobRect.translated(0, 1).adjusted(-0.5, -0.5, 0.5, 0.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(knobRect);
}
