#include "ui/controls/PillSegmented.h"

#include "product/L10n.h"
#include "ui/controls/PortalDisabledLook.h"
#include "ui/controls/PortalFocusRing.h"
#include "ui/controls/PortalGlyph.h"
#include "ui/environment/PortalEnvironment.h"
#include "ui/environment/PortalLayoutProbes.h"
#include "ui/layout/PortalFlowLayout.h"
#include "ui/tokens/PortalColor.h"
#include "ui/tokens/PortalMetrics.h"
#include "ui/type/HubFont.h"
#include "ui/type/PortalTextStyle.h"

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

class SegmentButton : public QAbstractButton {
public:
    SegmentButton(const PillSegmented::Segment& segment, PortalControlSize size, std::optional<QString> probe,
                  std::optional<QString> prefix)
        : m_segment(segment)
        , m_size(size)
        , m_probe(std::move(probe))
        , m_prefix(std::move(prefix))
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

    QSize sizeHint() const override
    {
        return QSize(qCeil(2 * padding() + contentWidth()), qCeil(PillSegmented::segmentHeight(m_size)));
    }

protected:
    bool event(QEvent* event) override
    {
        if (m_probe && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
            if (const auto probes = PortalEnvironment::of(this).probes) {
                probes->reportFrame(this, *m_probe);
                PortalLayoutProbe probe = *probes->find(*m_probe);
                probe.row = *m_prefix + QStringLiteral("-segments");
                probe.container = *m_prefix;
                probes->report(probe);
            }
        }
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
        if (isChecked()) {
            QPainterPath shadow;
            shadow.addRoundedRect(shape.translated(0, 1), radius, radius);
            painter.fillPath(shadow, color(Tokens::raisedShadow).resolve(this));
            QPainterPath capsule;
            capsule.addRoundedRect(shape, radius, radius);
            painter.fillPath(capsule, color(Tokens::card).resolve(this));
            painter.setPen(QPen(color(Tokens::line).resolve(this), selectedOutline));
            painter.drawPath(capsule);
        } else if (hovered || isDown()) {
            QPainterPath capsule;
            capsule.addRoundedRect(shape, radius, radius);
            painter.fillPath(capsule, color(Tokens::hover).resolve(this));
        }
        const QColor ink = color(isChecked() || hovered ? Tokens::ink1 : Tokens::ink2).resolve(this);
        double x = (width() - contentWidth()) / 2;
        if (m_segment.glyph) {
            const double side = Metrics::segmentIcon;
            const QColor glyphInk = m_segment.glyphColour ? m_segment.glyphColour->resolve(this) : ink;
            PortalGlyph::paint(painter, *m_segment.glyph, QRectF(x, (height() - side) / 2, side, side), glyphInk);
            x += side + labelSpacing;
        }
        painter.setFont(titleFont());
        painter.setPen(ink);
        const double titleWidth = QFontMetricsF(titleFont()).horizontalAdvance(text());
        painter.drawText(QRectF(x, 0, titleWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
        if (m_segment.count) {
            x += titleWidth + labelSpacing;
            painter.setFont(countFont());
            painter.setPen(color(Tokens::ink3).resolve(this));
            painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter,
                             formatCount(*m_segment.count));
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
        double width = QFontMetricsF(titleFont()).horizontalAdvance(text());
        if (m_segment.glyph)
            width += Metrics::segmentIcon + labelSpacing;
        if (m_segment.count)
            width += labelSpacing + QFontMetricsF(countFont()).horizontalAdvance(formatCount(*m_segment.count));
        return width;
    }

    PillSegmented::Segment m_segment;
    PortalControlSize m_size;
    std::optional<QString> m_probe;
    std::optional<QString> m_prefix;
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
        const std::optional<QString> probe
            = probePrefix ? std::optional(*probePrefix + u'-' + QString::number(index)) : std::nullopt;
        auto* button = new SegmentButton(segments[index], size, probe, probePrefix);
        const QVariant value = segments[index].value;
        connect(button, &QAbstractButton::clicked, this, [this, value] {
            setSelection(value);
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
    m_selection = value;
    for (qsizetype index = 0; index < m_buttons.size(); ++index)
        m_buttons[index]->setChecked(m_segments[index].value == value);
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
