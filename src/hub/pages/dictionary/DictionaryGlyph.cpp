#include "hub/pages/dictionary/DictionaryGlyph.h"

#include <QPainter>
#include <QPainterPath>

DictionaryGlyph::DictionaryGlyph(Kind kind, double size, DynamicColor colour, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_colour(colour)
{
    setFixedSize(int(std::ceil(size)), int(std::ceil(size)));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QPainterPath DictionaryGlyph::path(Kind kind, const QRectF& r)
{
    // A 24-unit grid from the rectangle's top-left corner.
    const double u = std::min(r.width(), r.height()) / 24;
    const auto p = [&](double a, double b) { return QPointF(r.left() + a * u, r.top() + b * u); };
    QPainterPath shape;
    switch (kind) {
    case Kind::sparkle:
        shape.moveTo(p(10.5, 3.5));
        shape.cubicTo(p(11.1, 7.9), p(13.1, 9.9), p(17.5, 10.5));
        shape.cubicTo(p(13.1, 11.1), p(11.1, 13.1), p(10.5, 17.5));
        shape.cubicTo(p(9.9, 13.1), p(7.9, 11.1), p(3.5, 10.5));
        shape.cubicTo(p(7.9, 9.9), p(9.9, 7.9), p(10.5, 3.5));
        shape.closeSubpath();
        shape.moveTo(p(18.2, 14.6));
        shape.cubicTo(p(18.45, 16.4), p(19.15, 17.1), p(20.9, 17.3));
        shape.cubicTo(p(19.15, 17.55), p(18.45, 18.25), p(18.2, 20));
        shape.cubicTo(p(17.95, 18.25), p(17.25, 17.55), p(15.5, 17.3));
        shape.cubicTo(p(17.25, 17.1), p(17.95, 16.4), p(18.2, 14.6));
        shape.closeSubpath();
        break;
    case Kind::pen:
        shape.moveTo(p(14.6, 5.4));
        shape.lineTo(p(18.6, 9.4));
        shape.lineTo(p(8.8, 19.2));
        shape.lineTo(p(4.8, 19.2));
        shape.lineTo(p(4.8, 15.2));
        shape.closeSubpath();
        shape.moveTo(p(12.6, 7.4));
        shape.lineTo(p(16.6, 11.4));
        break;
    case Kind::arrow:
        shape.moveTo(p(5, 12));
        shape.lineTo(p(18.5, 12));
        shape.moveTo(p(13.5, 7));
        shape.lineTo(p(18.5, 12));
        shape.lineTo(p(13.5, 17));
        break;
    }
    return shape;
}

void DictionaryGlyph::paint(QPainter& painter, Kind kind, const QRectF& rect, const QColor& colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double size = std::min(rect.width(), rect.height());
    if (kind == Kind::sparkle) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
    } else {
        // The pen and the arrow are outlines.
        QPen pen(colour, size * 1.6 / 24 * 1.15, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        pen.setMiterLimit(10);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
    }
    painter.drawPath(path(kind, rect));
    painter.restore();
}

void DictionaryGlyph::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, m_kind, QRectF(rect()), m_colour.resolve(this));
}
