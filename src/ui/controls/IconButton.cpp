#include "ui/controls/IconButton.h"

#include "product/L10n.h"
#include "ui/controls/PortalDisabledLook.h"
#include "ui/controls/PortalFocusRing.h"
#include "ui/controls/PortalGlyph.h"
#include "ui/controls/PortalHoverState.h"
#include "ui/tokens/PortalColor.h"
#include "ui/tokens/PortalMetrics.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

QColor faded(QColor colour, double progress)
{
    colour.setAlphaF(colour.alphaF() * float(progress));
    return colour;
}

}

IconButton::IconButton(const QString& glyph, const QString& label, const std::optional<QString>& help,
                       PortalControlSize size, QWidget* parent)
    : QAbstractButton(parent)
    , m_glyph(glyph)
    , m_size(size)
    , m_hover(new PortalHoverState(this))
{
    setAccessibleName(L10n::show(label));
    setToolTip(L10n::show(help.value_or(label)));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void IconButton::setOn(bool on)
{
    m_on = on;
    // Checked is how Qt tells assistive technologies that a button is selected;
    // a click still only runs the action, the caller decides the state.
    setCheckable(on);
    setChecked(on);
    update();
}

void IconButton::setBadge(bool badge)
{
    m_badge = badge;
    update();
}

double IconButton::side() const
{
    return m_size == PortalControlSize::small ? Portal::Metrics::iconButtonSmall : Portal::Metrics::iconButton;
}

double IconButton::radius() const
{
    return m_size == PortalControlSize::small ? Portal::Radius::iconButtonSmall : Portal::Radius::iconButton;
}

QColor IconButton::glyphColour() const
{
    using namespace Portal;
    if (m_on)
        return color(Tokens::greenText).resolve(this);
    const QColor rest = color(Tokens::ink2).resolve(this);
    const QColor active = color(Tokens::ink1).resolve(this);
    const double progress = m_hover->progress();
    return QColor::fromRgbF(rest.redF() + (active.redF() - rest.redF()) * float(progress),
                            rest.greenF() + (active.greenF() - rest.greenF()) * float(progress),
                            rest.blueF() + (active.blueF() - rest.blueF()) * float(progress),
                            rest.alphaF() + (active.alphaF() - rest.alphaF()) * float(progress));
}

QColor IconButton::fillColour(double progress) const
{
    using namespace Portal;
    if (m_on)
        return color(Tokens::greenSoft).resolve(this);
    // Pressed is the stronger fill: it wins over hover.
    const Token& active = m_hover->pressed() ? Tokens::selected : Tokens::hover;
    return faded(color(active).resolve(this), progress);
}

QRectF IconButton::badgeRect() const
{
    const double dot = Portal::Metrics::badgeDot;
    const double inset = Portal::Metrics::badgeInset;
    return QRectF(side() - inset - dot, inset, dot, dot);
}

QSize IconButton::sizeHint() const
{
    return QSize(qCeil(side()), qCeil(side()));
}

bool IconButton::hitButton(const QPoint& position) const
{
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), radius(), radius());
    return shape.contains(position);
}

void IconButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(PortalDisabledLook::opacity(this));
    const QRectF square(rect());
    QPainterPath shape;
    shape.addRoundedRect(square, radius(), radius());
    painter.fillPath(shape, fillColour(m_hover->progress()));
    const double glyph
        = m_size == PortalControlSize::small ? Portal::Metrics::iconButtonSmallGlyph : Portal::Metrics::iconButtonGlyph;
    PortalGlyph::paint(painter, m_glyph, QRectF(square.center() - QPointF(glyph / 2, glyph / 2), QSizeF(glyph, glyph)),
                       glyphColour());
    if (m_badge) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Portal::color(Portal::Tokens::flag).resolve(this));
        painter.drawEllipse(badgeRect());
    }
    PortalFocusRing::paint(painter, this, square, radius());
}
