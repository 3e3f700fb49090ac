#include "overlay/views/WrappedText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace {

struct Lines {
    QList<QPair<QString, double>> lines; // text and baseline
    double height = 0;
};

Lines layOut(const QString& text, const QFont& font, double width, int lineLimit)
{
    Lines out;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    const QFontMetricsF metrics(font);
    for (int count = 0;; ++count) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        QString piece = text.mid(line.textStart(), line.textLength());
        if (count + 1 == lineLimit && line.textStart() + line.textLength() < text.size()) {
            piece = metrics.elidedText(text.mid(line.textStart()).simplified(), Qt::ElideRight, width);
            out.lines.append({piece, y + line.ascent()});
            y += line.height();
            break;
        }
        out.lines.append({piece.trimmed(), y + line.ascent()});
        y += line.height();
    }
    layout.endLayout();
    out.height = y;
    return out;
}

}

WrappedText::WrappedText(const QString& text, const QFont& font, const QColor& colour, int lineLimit, double width,
                         QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_font(font)
    , m_colour(colour)
    , m_lineLimit(std::max(1, lineLimit))
    , m_width(width)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setToolTip(text);
}

double WrappedText::height(const QString& text, const QFont& font, double width, int lineLimit)
{
    return layOut(text, font, width, std::max(1, lineLimit)).height;
}

QSize WrappedText::sizeHint() const
{
    return QSize(int(std::ceil(m_width)), int(std::ceil(height(m_text, m_font, m_width, m_lineLimit))));
}

void WrappedText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(m_font);
    painter.setPen(m_colour);
    for (const auto& [text, baseline] : layOut(m_text, m_font, m_width, m_lineLimit).lines)
        painter.drawText(QPointF(0, baseline), text);
}
