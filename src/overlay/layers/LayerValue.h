#pragma once
// The values a layer property can take and the arithmetic animations need:
// interpolation between two values, and the sum of a model value and an
// additive offset.
#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <variant>

using LayerValue = std::variant<double, QPointF, QRectF, QColor, QPainterPath>;

namespace LayerValues {

// from + (to − from) × p; paths of the same element layout move point by
// point, others jump at the end.
LayerValue interpolate(const LayerValue& from, const LayerValue& to, double p);
// a + b component by component (colours channel by channel, clamped).
LayerValue add(const LayerValue& a, const LayerValue& b);

}
