#pragma once
// The symbols the walkthrough and the setup guides draw, by the names their
// design uses ("checkmark.circle.fill", "keyboard"): the product's own glyphs
// where one shows the same thing, and a few simple figures (a filled check,
// bars of a waveform, arrows) drawn with the painter.
#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

namespace OnboardingSymbols {
// Draws `name` into `rect` in `colour`; `contrast` is the colour of marks
// drawn on a filled figure (the tick inside a filled circle).
void paint(QPainter& painter, const QString& name, const QRectF& rect, const QColor& colour,
           const QColor& contrast = Qt::white);
}
