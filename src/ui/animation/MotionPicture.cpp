#include "ui/animation/MotionPicture.h"

#include <QPainter>
#include <QPixmap>

namespace MotionPicture {

void draw(QPainter& painter, const QPixmap& picture, const QRectF& area, const QPointF& centre,
          const MotionFrame& frame)
{
    if (frame.opacity <= 0)
        return;
    painter.save();
    painter.setOpacity(painter.opacity() * frame.opacity);
    painter.translate(0, frame.offsetY);
    if (frame.scale != 1) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.translate(centre);
        painter.scale(frame.scale, frame.scale);
        painter.translate(-centre);
    }
    painter.drawPixmap(area, picture, QRectF(picture.rect()));
    painter.restore();
}

}
