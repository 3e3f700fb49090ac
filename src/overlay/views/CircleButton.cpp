#include "overlay/views/CircleButton.h"

#include "overlay/views/OverlayIcon.h"

#include <QPainter>
#include <cmath>

CircleButton::CircleButton(const QString& icon, double diameter, double glyph, const QColor& fill,
                           const QColor& glyphColour, QWidget* parent)
    : QAbstractButton(parent)
    , m_icon(icon)
    , m_diameter(diameter)
    , m_glyph(glyph)
    , m_fill(fill)
    , m_glyphColour(glyphColour)
{
    setFixedSize(int(diameter), int(diameter));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

QSize CircleButton::sizeHint() const
{
    return QSize(int(m_diameter), int(m_diameter));
}

bool CircleButton::hitButton(const QPoint& pos) const
{
    const QPointF centre = QRectF(rect()).center();
    return std::hypot(pos.x() + 0.5 - centre.x(), pos.y() + 0.5 - centre.y()) <= m_diameter / 2;
}

void CircleButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_fill);
    painter.drawEllipse(QRectF(rect()));
    const QRectF glyph(QRectF(rect()).center() - QPointF(m_glyph / 2, m_glyph / 2), QSizeF(m_glyph, m_glyph));
    OverlayIcon::paint(painter, m_icon, glyph, m_glyphColour);
}
