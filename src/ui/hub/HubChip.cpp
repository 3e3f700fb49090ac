#include "ui/hub/HubChip.h"

#include "product/L10n.h"
#include "product/SharedProduct.h"
#include "ui/controls/PortalGlyph.h"
#include "ui/controls/PortalHoverState.h"
#include "ui/tokens/Hub.h"
#include "ui/type/HubFont.h"
#include "ui/type/PortalTextRun.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

constexpr double radius = 6;
constexpr double sidePadding = 10;
constexpr double verticalPadding = 3;
constexpr double chipMinHeight = 26;
constexpr double glyphSize = 10;
constexpr double glyphGap = 5;

QFont titleFont()
{
    return HubFont::make(SharedProduct::Metrics::helperSize, QFont::Medium);
}

QPainterPath outline(const QRectF& bounds)
{
    QPainterPath shape;
    shape.addRoundedRect(bounds, radius, radius);
    return shape;
}

// Mixes two colours by `progress`, for the hover fade.
QColor mix(const QColor& from, const QColor& to, double progress)
{
    const auto at = [progress](double a, double b) { return float(a + (b - a) * progress); };
    return QColor::fromRgbF(at(from.redF(), to.redF()), at(from.greenF(), to.greenF()), at(from.blueF(), to.blueF()),
                            at(from.alphaF(), to.alphaF()));
}

}

HubChip::HubChip(const QString& title, std::optional<QString> glyph, QWidget* parent)
    : QAbstractButton(parent)
    , m_glyph(std::move(glyph))
    , m_hover(new PortalHoverState(this))
{
    setText(L10n::show(title));
    setAccessibleName(text());
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize HubChip::sizeHint() const
{
    const QFontMetricsF metrics(titleFont());
    double width = 2 * sidePadding + metrics.horizontalAdvance(text());
    if (m_glyph)
        width += glyphSize + glyphGap;
    const double height = std::max(chipMinHeight, metrics.height() + 2 * verticalPadding);
    return {qCeil(width), qCeil(height)};
}

bool HubChip::hitButton(const QPoint& position) const
{
    return outline(QRectF(rect())).contains(position);
}

void HubChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double hover = m_hover->hovered() ? m_hover->progress() : 0;
    const QColor clear(0, 0, 0, 0);
    const QColor fill = isDown() ? Hub::selection().resolve(this) : mix(clear, Hub::greenSoft().resolve(this), hover);
    painter.fillPath(outline(bounds), fill);
    painter.setPen(QPen(mix(Hub::line2().resolve(this), Hub::greenLine().resolve(this), hover), 1));
    painter.drawPath(outline(bounds));

    const QColor ink = Hub::body().resolve(this);
    double left = sidePadding;
    if (m_glyph) {
        PortalGlyph::paint(painter, *m_glyph, QRectF(left, (height() - glyphSize) / 2, glyphSize, glyphSize), ink);
        left += glyphSize + glyphGap;
    }
    painter.setPen(ink);
    PortalTextRun::draw(painter, QRectF(left, 0, width() - left - sidePadding, height()),
                        Qt::AlignVCenter | Qt::AlignLeft, titleFont(), text());
}
