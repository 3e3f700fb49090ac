#pragma once
// One line of a control's label (a pill's title, a key's name, a segment's
// title), shaped once and kept: controls repaint the same few labels in the
// same faces over and over, and shaping a text is most of what drawing it
// costs. The line is never wrapped; what passes the rectangle is cut.
#include <QRectF>
#include <QString>

class QFont;
class QPainter;

namespace PortalTextRun {

// The width of `text` on one line in `font`.
double width(const QFont& font, const QString& text);

// Draws `text` in `font` on one line, placed in `rect` as `alignment` says
// (the line's height centred for Qt::AlignVCenter), in the painter's pen.
void draw(QPainter& painter, const QRectF& rect, Qt::Alignment alignment, const QFont& font, const QString& text);

}
