#pragma once
// Paints a picture of a view in a `MotionFrame`, the one transform shared by
// views coming in (drawn live through an effect) and views going away
// (drawn from a still picture).
#include "ui/animation/MotionFrame.h"

#include <QRectF>

class QPainter;
class QPixmap;

namespace MotionPicture {
// `picture` fills `area` when the frame is the identity; the scale is about
// `centre` (the whole view's, where the picture shows only part of it).
void draw(QPainter& painter, const QPixmap& picture, const QRectF& area, const QPointF& centre,
          const MotionFrame& frame);
}
