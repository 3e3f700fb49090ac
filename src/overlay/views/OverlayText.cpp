#include "overlay/views/OverlayText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

OverlayText::OverlayText(const QString& text, const QFont& font, const QColor& colour, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_font(font)
    , m_colour(colour)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setToolTip(QString());
}

void OverlayText::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

void OverlayText::setMaximumTextWidth(double width)
{
    m_maximum = width;
    updateGeometry();
}

void OverlayText::setFixedTextWidth(double width)
{
    m_fixed = width;
    updateGeometry();
}

QSize OverlayText::sizeHint() const
{
    const QFontMetricsF metrics(m_font);
    double width = metrics.horizontalAdvance(m_text);
    if (m_maximum)
        width = std::min(width, *m_maximum);
    if (m_fixed)
        width = *m_fixed;
    return QSize(int(std::ceil(width)), int(std::ceil(metrics.height())));
}

QString OverlayText::shownText() const
{
    const QFontMetricsF metrics(m_font);
    return metrics.elidedText(m_text, m_elide, width() + 0.5);
}

void OverlayText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(m_font);
    painter.setPen(m_colour);
    painter.drawText(QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter, shownText());
}
