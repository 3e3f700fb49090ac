#include "ui/controls/PillSegmented.h"

#include "product/L10n.h"
#include "ui/animation/AnimatedValue.h"
#include "ui/controls/PortalDisabledLook.h"
#include "ui/controls/PortalFocusRing.h"
#include "ui/controls/PortalGlyph.h"
#include "ui/environment/PortalEnvironment.h"
#include "ui/environment/PortalProbeTag.h"
#include "ui/layout/PortalFlowLayout.h"
#include "ui/tokens/PortalAnimation.h"
#include "ui/tokens/PortalColor.h"
#include "ui/tokens/PortalMetrics.h"
#include "ui/type/HubFont.h"
#include "ui/type/PortalTextStyle.h"
#include "ui/type/TabularDigits.h"

#include "ui/type/PortalTextRun.h"
#include <QAbstractButton>
#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

using namespace Portal;

constexpr double labelSpacing = 6;
constexpr double selectedOutline = 0.5;

// A change of selection: ease-out over 0.2 s.
Animation selectionAnimation()
{
    return {QEasingCurve::OutQuad, std::chrono::milliseconds(200)};
}

QColor blend(const QColor& from, const QColor& to, double progress)
{
    const auto mix = [progress](double a, double b) { return a + (b - a) * progress; };
    return QColor::fromRgbF(float(mix(from.redF(), to.redF())), float(mix(from.greenF(), to.greenF())),
                            float(mix(from.blueF(), to.blueF())), float(mix(from.alphaF(), to.alphaF())));
}

class SegmentButton : public QAbstractButton {
public:
    SegmentButton(const PillSegmented::Segment& segment, PortalControlSize size)
        : m_segment(segment)
        , m_size(size)
    {
        setText(L10n::show(segment.title));
        setAccessibleName(L10n::show(segment.accessibilityLabel.value_or(segment.title)));
        if (segment.count && !segment.accessibilityLabel)
            setAccessibleDescription(formatCount(*segment.count));
        setCheckable(true);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    // A click selects; it never clears the selection.
    void nextCheckState() override { }

    // Selects or deselects the segment; the raised look fades over the
    // selection animation when `animated` (a click) and the page animates.
    void select(bool selected, bool animated)
    {
        const bool changed = selected != isChecked();
        setChecked(selected);
        const PortalEnvironment environment = PortalEnvironment::of(this);
        const auto animation = changed && animated
            ? Portal::animation(selectionAnimation(), environment.animates, environment.reducesMotion())
            : std::nullopt;
        m_raised.moveTo(selected ? 1 : 0, animation, environment.animationClock(), [this] { update(); });
    }

    // 0 at rest, 1 drawn selected, in between while the selection moves.
    double raised() const { return m_raised.shown(); }

    QSize sizeHint() const override
    {
        return QSize(qCeil(2 * padding() + contentWidth()), qCeil(PillSegmented::segmentHeight(m_size)));
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave)
            update();
        return QAbstractButton::event(event);
    }

    bool hitButton(const QPoint& position) const override
    {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        return shape.contains(position);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(PortalDisabledLook::opacity(this));
        const QRectF shape(rect());
        const double radius = shape.height() / 2;
        const bool hovered = underMouse();
        const double base = painter.opacity();
        if (!isChecked() && (hovered || isDown())) {
            QPainterPath capsule;
            capsule.addRoundedRect(shape, radius, radius);
            painter.fillPath(capsule, color(Tokens::hover).resolve(this));
        }
        if (raised() > 0) {
            painter.setOpacity(base * raised());
            QPainterPath shadow;
            shadow.addRoundedRect(shape.translated(0, 1), radius, radius);
            painter.fillPath(shadow, color(Tokens::raisedShadow).resolve(this));
            QPainterPath capsule;
            capsule.addRoundedRect(shape, radius, radius);
            painter.fillPath(capsule, color(Tokens::card).resolve(this));
            painter.setPen(QPen(color(Tokens::line).resolve(this), selectedOutline));
            painter.drawPath(capsule);
            painter.setOpacity(base);
        }
        const QColor ink = blend(color(Tokens::ink2).resolve(this), color(Tokens::ink1).resolve(this),
                                 hovered ? 1.0 : raised());
        double x = (width() - contentWidth()) / 2;
        if (m_segment.glyph) {
            const double side = Metrics::segmentIcon;
            const QColor glyphInk = m_segment.glyphColour ? m_segment.glyphColour->resolve(this) : ink;
            PortalGlyph::paint(painter, *m_segment.glyph, QRectF(x, (height() - side) / 2, side, side), glyphInk);
            x += side + labelSpacing;
        }
        painter.setPen(ink);
        const double titleWidth = PortalTextRun::width(titleFont(), text());
        PortalTextRun::draw(painter, QRectF(x, 0, titleWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter,
                            titleFont(), text());
        if (m_segment.count) {
            x += titleWidth + labelSpacing;
            painter.setPen(color(Tokens::ink3).resolve(this));
            TabularDigits::draw(painter, QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter,
                                countFont(), formatCount(*m_segment.count));
        }
        PortalFocusRing::paint(painter, this, shape, radius);
    }

private:
    QFont titleFont() const
    {
        return HubFont::make(m_size == PortalControlSize::small ? Metrics::segmentSmallFont : Metrics::segmentFont);
    }

    QFont countFont() const { return HubFont::make(Metrics::segmentCountFont); }

    double padding() const
    {
        return m_size == PortalControlSize::small ? Metrics::segmentSmallPadding : Metrics::segmentPadding;
    }

    double contentWidth() const
    {
        double width = PortalTextRun::width(titleFont(), text());
        if (m_segment.glyph)
            width += Metrics::segmentIcon + labelSpacing;
        if (m_segment.count)
            width += labelSpacing + TabularDigits::width(countFont(), formatCount(*m_segment.count));
        return width;
    }

    PillSegmented::Segment m_segment;
    PortalControlSize m_size;
    AnimatedValue m_raised;
};

}

double PillSegmented::segmentHeight(PortalControlSize size)
{
    return size == PortalControlSize::small ? Metrics::segmentSmallHeight : Metrics::segmentHeight;
}

double PillSegmented::trackRadius(PortalControlSize size)
{
    return segmentHeight(size) / 2 + Metrics::segmentTrackPadding;
}

PillSegmented::PillSegmented(const QList<Segment>& segments, const QVariant& selection, PortalControlSize size,
                             const std::optional<QString>& probePrefix, QWidget* parent)
    : QWidget(parent)
    , m_selection(selection)
    , m_size(size)
    , m_segments(segments)
{
    auto* flow = new PortalFlowLayout(this, Metrics::segmentGap, Metrics::segmentGap);
    const int padding = int(Metrics::segmentTrackPadding);
    flow->setContentsMargins(padding, padding, padding, padding);
    for (qsizetype index = 0; index < segments.size(); ++index) {
        auto* button = new SegmentButton(segments[index], size);
        if (probePrefix) {
            PortalProbeTag::attach(button, *probePrefix + u'-' + QString::number(index),
                                   *probePrefix + QStringLiteral("-segments"), *probePrefix);
        }
        const QVariant value = segments[index].value;
        connect(button, &QAbstractButton::clicked, this, [this, value] {
            select(value, true);
            emit chosen(value);
        });
        flow->addWidget(button);
        m_buttons.append(button);
    }
    QSizePolicy policy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setSelection(selection);
}

void PillSegmented::setSelection(const QVariant& value)
{
    select(value, false);
}

double PillSegmented::raised(int index) const
{
    const auto* button = static_cast<const SegmentButton*>(m_buttons.value(index));
    return button ? button->raised() : 0;
}

void PillSegmented::select(const QVariant& value, bool animated)
{
    m_selection = value;
    for (qsizetype index = 0; index < m_buttons.size(); ++index)
        static_cast<SegmentButton*>(m_buttons[index])->select(m_segments[index].value == value, animated);
    update();
}

bool PillSegmented::wraps() const
{
    // The first arrangement that fits: one row when its ideal width does.
    return width() < sizeHint().width();
}

void PillSegmented::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(PortalDisabledLook::opacity(this));
    // Given more height than it needs, the track keeps to its segments.
    const QRectF track(0, 0, width(), std::min(height(), heightForWidth(width())));
    const double radius = wraps() ? trackRadius(m_size) : track.height() / 2;
    QPainterPath shape;
    shape.addRoundedRect(track, radius, radius);
    painter.fillPath(shape, color(Tokens::fillTough).resolve(this));
}
