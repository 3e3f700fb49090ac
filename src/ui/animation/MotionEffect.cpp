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
    // In the window's coordinates a tall view (a long page in a scroll area)
    // is taken only as far as it shows, not whole, on every frame.
    const Qt::CoordinateSystem system = sourceIsPixmap() ? Qt::LogicalCoordinates : Qt::DeviceCoordinates;
    QPoint offset;
    const QPixmap picture = sourcePixmap(system, &offset, QGraphicsEffect::NoPad);
    if (picture.isNull())
        return;
    const QPointF centre = sourceBoundingRect(system).center();
    painter->save();
    if (system == Qt::DeviceCoordinates)
        painter->setWorldTransform(QTransform());
    MotionPicture::draw(*painter, picture, QRectF(offset, picture.deviceIndependentSize()), centre, m_frame);
    painter->restore();
}
