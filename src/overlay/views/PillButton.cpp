#include "overlay/views/PillButton.h"

#include "overlay/views/OverlayFont.h"
#include "overlay/views/OverlayShapes.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace {
QFont labelFont()
{
    return OverlayFont::make(12, QFont::Medium);
}
}

QColor PillButtonStyle::label() const
{
    return primary ? QColor(242, 241, 240) : OverlayFont::white(0.85);
}

QColor PillButtonStyle::capsule(bool pressed) const
{
    if (primary)
        return pressed ? QColor(4, 65, 55) : QColor(5, 93, 79);
    return OverlayFont::white(pressed ? 0.2 : 0.12);
}

PillButton::PillButton(const QString& label, PillButtonStyle style, QWidget* parent)
    : QAbstractButton(parent)
    , m_style(style)
{
    setText(label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

QSize PillButton::sizeHint() const
{
    return QSize(int(std::ceil(QFontMetricsF(labelFont()).horizontalAdvance(text()))) + 24, 32);
}

void PillButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(rect());
    OverlayShapes::fillCapsule(painter, area, m_style.capsule(isDown()));
    painter.setFont(labelFont());
    painter.setPen(m_style.label());
    painter.drawText(area, Qt::AlignCenter, text());
}
