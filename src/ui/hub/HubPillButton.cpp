#include "ui/hub/HubPillButton.h"

#include "product/L10n.h"
#include "ui/controls/PortalFocusRing.h"
#include "ui/controls/PortalGlyph.h"
#include "ui/tokens/Hub.h"
#include "ui/type/HubFont.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

constexpr double disabledOpacity = 0.45;
constexpr int textFlags = Qt::AlignCenter | Qt::TextWordWrap;

struct Colours {
    QColor text;
    QColor fill;
    QColor pressedFill;
    QColor border;
};

QColor faded(QColor colour, double opacity)
{
    colour.setAlphaF(float(colour.alphaF() * opacity));
    return colour;
}

Colours coloursOf(HubPillButton::Kind kind, Appearance look)
{
    switch (kind) {
    case HubPillButton::Kind::primary:
        return {Qt::white, Hub::buttonGreen().resolve(look), Hub::greenHover().resolve(look),
                Hub::buttonGreen().resolve(look)};
    case HubPillButton::Kind::secondary:
        return {Hub::body().resolve(look), Hub::card().resolve(look), Hub::cream().resolve(look),
                Hub::line2().resolve(look)};
    case HubPillButton::Kind::ghost:
        return {Hub::green().resolve(look), Qt::transparent, Hub::greenSoft().resolve(look), Qt::transparent};
    case HubPillButton::Kind::danger:
        break;
    }
    const QColor flag = Hub::flag().resolve(look);
    return {flag, Hub::card().resolve(look), faded(flag, 0.08), faded(flag, 0.25)};
}

}

HubPillButton::HubPillButton(const QString& title, Kind kind, bool small, QWidget* parent)
    : QAbstractButton(parent)
    , m_kind(kind)
    , m_small(small)
{
    setText(L10n::show(title));
    setFont(titleFont());
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QFont HubPillButton::titleFont() const
{
    return HubFont::make(m_small ? 12 : 14, m_kind == Kind::primary ? QFont::DemiBold : QFont::Medium);
}

void HubPillButton::setTrailingGlyph(const QString& glyph, double size, DynamicColor colour)
{
    m_trailing = Trailing{.glyph = glyph, .size = size, .colour = colour};
    updateGeometry();
    update();
}

double HubPillButton::trailingRoom() const
{
    return m_trailing ? glyphGap + m_trailing->size : 0;
}

double HubPillButton::padding() const
{
    return m_small ? 10 : 14;
}

double HubPillButton::minimumHeight() const
{
    return m_small ? 32 : 36;
}

QRectF HubPillButton::textBounds(double width) const
{
    // Two lines at most: the label takes the height they need.
    const QFontMetricsF metrics(titleFont());
    const double room = std::max(1.0, width - 2 * padding() - trailingRoom());
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, room, 1e6), textFlags, text());
    return QRectF(bounds.topLeft(), QSizeF(bounds.width(), std::min(bounds.height(), lineLimit * metrics.lineSpacing())));
}

QSize HubPillButton::sizeHint() const
{
    const double advance = QFontMetricsF(titleFont()).horizontalAdvance(text());
    const double width = qCeil(advance + trailingRoom() + 2 * padding());
    return QSize(int(width), heightForWidth(int(width)));
}

QSize HubPillButton::minimumSizeHint() const
{
    return QSize(qCeil(2 * padding()), qCeil(minimumHeight()));
}

int HubPillButton::heightForWidth(int width) const
{
    return qCeil(std::max(minimumHeight(), textBounds(width).height()));
}

bool HubPillButton::hitButton(const QPoint& position) const
{
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), Hub::radius, Hub::radius);
    return shape.contains(position);
}

void HubPillButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(disabledOpacity);
    const Colours colours = coloursOf(m_kind, Appearances::of(this));
    const QRectF frame(rect());
    QPainterPath shape;
    shape.addRoundedRect(frame, Hub::radius, Hub::radius);
    painter.fillPath(shape, isDown() ? colours.pressedFill : colours.fill);
    if (colours.border.alpha() > 0) {
        painter.setPen(QPen(colours.border, 1));
        painter.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), Hub::radius - 0.5, Hub::radius - 0.5);
    }
    painter.setPen(colours.text);
    painter.setFont(titleFont());
    // The lines sit in the middle; a third line is cut, never shown.
    const QRectF bounds = textBounds(width());
    const double textHeight = bounds.height();
    QRectF lines(padding(), (height() - textHeight) / 2, width() - 2 * padding() - trailingRoom(), textHeight);
    if (m_trailing) {
        // The title and its glyph are one centred group.
        const double title = std::min(bounds.width(), lines.width());
        lines.setLeft((width() - title - trailingRoom()) / 2);
        lines.setWidth(title);
    }
    painter.save();
    painter.setClipRect(lines);
    painter.drawText(QRectF(lines.left(), lines.top(), lines.width(), 1e6),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text());
    painter.restore();
    if (m_trailing) {
        const double side = m_trailing->size;
        const QRectF glyph(lines.right() + glyphGap, (height() - side) / 2, side, side);
        PortalGlyph::paint(painter, m_trailing->glyph, glyph, m_trailing->colour.resolve(this));
    }
    PortalFocusRing::paint(painter, this, frame, Hub::radius);
}
