#include "ui/animation/MotionEffect.h"

#include "ui/animation/MotionPicture.h"

#include <QPainter>

MotionEffect::MotionEffect(QObject* parent)
    : QGraphicsEffect(parent)
{
}

void MotionEffect::setFrame(const MotionFrame& frame)
{
    if (frame == m_frame)
        return;
    const bool grows = frame.offsetY != m_frame.offsetY;
    m_frame = frame;
    if (grows)
        updateBoundingRect();
    update();
}

QRectF MotionEffect::boundingRectFor(const QRectF& rect) const
{
    return rect.united(rect.translated(0, m_frame.offsetY));
}

void MotionEffect::draw(QPainter* painter)
{
    if (m_frame.isIdentity()) {
        drawSource(painter);
        return;
    }
    if (m_frame.opacity <= 0)
        return;
    QPoint offset;
    // In the widget's own coordinates, at the density of the device painted on.
    const QPixmap picture = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    if (picture.isNull())
        return;
    const QRectF area(offset, picture.deviceIndependentSize());
    MotionPicture::draw(*painter, picture, area, m_frame);
}
