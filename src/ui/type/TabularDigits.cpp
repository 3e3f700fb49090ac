#include "ui/type/TabularDigits.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

double digitCell(const QFontMetricsF& metrics)
{
    double widest = 0;
    for (char16_t digit = u'0'; digit <= u'9'; ++digit)
        widest = std::max(widest, metrics.horizontalAdvance(QChar(digit)));
    return widest;
}

double advance(const QFontMetricsF& metrics, double cell, QChar character)
{
    return character.isDigit() ? cell : metrics.horizontalAdvance(character);
}

}

namespace TabularDigits {

double width(const QFont& font, const QString& text)
{
    const QFontMetricsF metrics(font);
    const double cell = digitCell(metrics);
    double total = 0;
    for (const QChar character : text)
        total += advance(metrics, cell, character);
    return total;
}

void draw(QPainter& painter, const QRectF& rect, Qt::Alignment alignment, const QFont& font, const QString& text)
{
    const QFontMetricsF metrics(font);
    const double cell = digitCell(metrics);
    const double total = width(font, text);
    double x = rect.left();
    if (alignment & Qt::AlignHCenter)
        x += (rect.width() - total) / 2;
    else if (alignment & Qt::AlignRight)
        x += rect.width() - total;
    double baseline = rect.top() + metrics.ascent();
    if (alignment & Qt::AlignVCenter)
        baseline = rect.top() + (rect.height() - metrics.height()) / 2 + metrics.ascent();
    else if (alignment & Qt::AlignBottom)
        baseline = rect.bottom() - metrics.descent();
    painter.save();
    painter.setFont(font);
    for (const QChar character : text) {
        const double step = advance(metrics, cell, character);
        // A digit sits in the middle of its cell.
        const double inset = character.isDigit() ? (cell - metrics.horizontalAdvance(character)) / 2 : 0;
        painter.drawText(QPointF(x + inset, baseline), QString(character));
        x += step;
    }
    painter.restore();
}

}
