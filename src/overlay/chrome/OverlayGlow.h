#pragma once
// The soft accent-coloured glow above the listening bar: an ellipse 150 by 32
// points filled with a radial ramp from the accent to transparent, blurred.
// Rendered once per colour and kept for the process.
#include "overlay/chrome/OverlayChromeStyle.h"

#include <QImage>
#include <QPainter>

namespace OverlayGlow {

constexpr QSizeF size{150, 32};
constexpr double blurRadius = 7;

// Draws the glow centred on `centre` (without the blur, which needs an image).
void paintUnblurred(QPainter& painter, const QPointF& centre, const QColor& accent);
// The glow padded by `padding` points on every side at `scale`, blurred;
// cached by colour.
QImage image(const OverlayChromeStyle::Components& colour, double padding = 21, double scale = 2);

}
