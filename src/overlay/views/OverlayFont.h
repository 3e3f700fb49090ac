#pragma once
// The overlay's type: Inter (the product's typeface) with the system font as
// fallback, unhinted so that renders are the same on every machine.
#include <QColor>
#include <QFont>

namespace OverlayFont {

QFont make(double points, QFont::Weight weight = QFont::Normal);
// White at `opacity`, the overlay's text colour.
QColor white(double opacity);

}
