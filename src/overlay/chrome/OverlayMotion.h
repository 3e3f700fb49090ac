#pragma once
// The geometry animation the chrome and the reveal mask share: additive
// offsets from the old geometry to the layer's new model geometry, keyed with
// a serial so that a morph started during another adds to it instead of
// replacing it.
#include "core/time/Clock.h"
#include "overlay/layers/TimingFunction.h"

#include <QRectF>

class Layer;

namespace OverlayMotion {

// `centredBounds`: the layer's bounds are centred on its origin (the chrome's
// shape) rather than starting at it (the mask).
void addGeometry(Layer& layer, const QRectF& from, const QRectF& to, bool centredBounds, double previousRadius,
                 double radius, int serial, Clock::Duration duration, TimingFunction timing, Clock::Duration now);

}
