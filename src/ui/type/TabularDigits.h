#pragma once
// Figures whose digits all take the same width, so a count that changes
// (1,234 becoming 1,235) keeps its width and does not shift what follows.
// The interface face's own digits are proportional, and this Qt cannot ask
// the shaper for its tabular figures, so each digit is set in a cell as wide
// as the face's widest digit; every other character keeps its own advance.
#include <QRectF>
#include <QString>

class QFont;
class QPainter;

namespace TabularDigits {

// The width of `text` in `font` with tabular digits.
double width(const QFont& font, const QString& text);

// Draws `text` in `font` with tabular digits, placed in `rect` as `alignment`
// says (one line), in the painter's pen.
void draw(QPainter& painter, const QRectF& rect, Qt::Alignment alignment, const QFont& font, const QString& text);

}
