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
// the centre of `area`.
void draw(QPainter& painter, const QPixmap& picture, const QRectF& area, const MotionFrame& frame);
}
