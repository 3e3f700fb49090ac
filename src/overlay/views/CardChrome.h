#pragma once
// The card background and border the error and result cards draw themselves
// when no panel chrome draws them: a rounded rectangle in the card colour with
// a 1-point border inside its edge.
#include <QColor>
#include <QRectF>

class QPainter;

namespace CardChrome {

void paint(QPainter& painter, const QRectF& rect, double cornerRadius, const QColor& stroke);

}
