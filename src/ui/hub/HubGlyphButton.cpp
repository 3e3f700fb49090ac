#include "ui/hub/HubGlyphButton.h"

#include "product/L10n.h"
#include "ui/controls/PortalFocusRing.h"
#include "ui/controls/PortalGlyph.h"

#include <QPainter>
#include <QtMath>

namespace {

// Room around the glyph, so the pointer need not hit its strokes exactly.
constexpr double margin = 2;

}

HubGlyphButton::HubGlyphButton(const QString& glyph, double size, DynamicColor colour, const QString& label,
                               const QString& tooltip, QWidget* parent)
    : QAbstractButton(parent)
    , m_glyph(glyph)
    , m_size(size)
    , m_colour(colour)
{
    setAccessibleName(label);
    setToolTip(L10n::show(tooltip));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize HubGlyphButton::sizeHint() const
{
    const int side = qCeil(m_size + 2 * margin);
    return QSize(side, side);
}

void HubGlyphButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.45);
    const QRectF frame(rect());
    const QRectF glyph(frame.center().x() - m_size / 2, frame.center().y() - m_size / 2, m_size, m_size);
    PortalGlyph::paint(painter, m_glyph, glyph, m_colour.resolve(this));
    PortalFocusRing::paint(painter, this, frame, 3);
}
