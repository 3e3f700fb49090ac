#pragma once
// One heat-map square as drawn in the grid and the legend: a level's colour,
// the hatched "no data" square or the outlined square of a day to come.
#include "ui/insights/HeatmapLayout.h"

#include <QRectF>

class QPainter;
class QWidget;

namespace HeatmapSwatch {

// Draws `fill` into `rect` with corner `radius`, in the look `widget` draws in.
void paint(QPainter& painter, const HeatmapLayout::Fill& fill, const QRectF& rect, double radius,
           const QWidget* widget);
// Diagonal lines from the top edge down to the left edge, 4 points apart
// across them, covering `rect`.
void paintHatch(QPainter& painter, const QRectF& rect, const QColor& colour);

}
