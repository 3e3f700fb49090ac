#include "ui/controls/PortalField.h"

#include "ui/surfaces/PortalBackdrop.h"
#include "ui/tokens/PortalColor.h"
#include "ui/tokens/PortalMetrics.h"
#include "ui/type/HubFont.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QtMath>

namespace {

using namespace Portal;

constexpr double verticalPadding = 7;
// QLineEdit keeps this much room on each side of its text by itself.
constexpr int lineEditMargin = 2;

void paintHalo(QPainter& painter, const QRectF& field, const QWidget* view)
{
    if (!view->hasFocus())
        return;
    // A band focusRingWidth wide around the field, concentric with its corners.
    const double ring = Metrics::focusRingWidth;
    const QRectF outer = field.adjusted(-ring, -ring, ring, ring);
    QPainterPath band;
    band.addRoundedRect(outer, Radius::field + ring, Radius::field + ring);
    QPainterPath inner;
    inner.addRoundedRect(field, Radius::field, Radius::field);
    painter.fillPath(band.subtracted(inner), color(Tokens::focusRing).resolve(view));
}

}

PortalField::PortalField(QWidget* parent)
    : QLineEdit(parent)
{
    setFrame(false);
    setFont(HubFont::make(Metrics::fieldFont));
    const int horizontal = int(Metrics::fieldPadding) - lineEditMargin;
    setTextMargins(horizontal, 0, horizontal, 0);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Made without a parent, the halo follows the field once it is placed.
    const int ring = qCeil(Metrics::focusRingWidth);
    m_halo = new PortalBackdrop(this, QMargins(ring, ring, ring, ring),
                                [this](QPainter& painter, const QRectF& field) { paintHalo(painter, field, this); });
    applyInks();
}

QSize PortalField::sizeHint() const
{
    const QSize natural = QLineEdit::sizeHint();
    const int text = qCeil(fontMetrics().height() + 2 * verticalPadding);
    return QSize(natural.width(), std::max({int(Metrics::fieldHeight), text}));
}

QSize PortalField::minimumSizeHint() const
{
    return QSize(QLineEdit::minimumSizeHint().width(), sizeHint().height());
}

void PortalField::applyInks()
{
    QPalette inks = palette();
    const QColor ink = color(Tokens::ink1).resolve(this);
    const QColor placeholder = color(Tokens::ink3).resolve(this);
    if (inks.color(QPalette::Text) == ink && inks.color(QPalette::PlaceholderText) == placeholder
        && inks.color(QPalette::Base) == Qt::transparent)
        return;
    inks.setColor(QPalette::Text, ink);
    inks.setColor(QPalette::PlaceholderText, placeholder);
    inks.setColor(QPalette::Base, Qt::transparent);
    setPalette(inks);
}

void PortalField::paintEvent(QPaintEvent* event)
{
    // The look may have changed since the last paint (a window switched it).
    applyInks();
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF frame(rect());
        QPainterPath shape;
        shape.addRoundedRect(frame, Radius::field, Radius::field);
        painter.fillPath(shape, color(Tokens::card).resolve(this));
        // The border is drawn inside the edge: a 1-pixel line inset by half its width.
        painter.setPen(QPen(color(hasFocus() ? Tokens::greenText : Tokens::lineStrong).resolve(this), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), Radius::field - 0.5, Radius::field - 0.5);
    }
    QLineEdit::paintEvent(event);
}
