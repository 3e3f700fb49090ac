#include "ui/controls/PortalPill.h"

#include "product/L10n.h"
#include "ui/controls/PortalDisabledLook.h"
#include "ui/controls/PortalFocusRing.h"
#include "ui/controls/PortalGlyph.h"
#include "ui/controls/PortalHoverState.h"
#include "ui/tokens/PortalColor.h"
#include "ui/tokens/PortalMetrics.h"
#include "ui/type/HubFont.h"

#include "ui/type/PortalTextRun.h"
#include "ui/surfaces/PortalSurface.h"
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

struct Look {
    DynamicColor text;
    DynamicColor rest;
    DynamicColor active;
    std::optional<DynamicColor> wash;
    std::optional<DynamicColor> border;
};

Look lookOf(PortalPill::Kind kind)
{
    using namespace Portal;
    switch (kind) {
    case PortalPill::Kind::green:
        return {{Qt::white, Qt::white}, color(Tokens::green), color(Tokens::greenHover), {}, {}};
    case PortalPill::Kind::soft:
        return {color(Tokens::ink1), color(Tokens::card), color(Tokens::card), color(Tokens::hover),
                color(Tokens::lineStrong)};
    case PortalPill::Kind::ghost:
        return {color(Tokens::ink1), color(Tokens::fillTough), color(Tokens::selected), {}, {}};
    case PortalPill::Kind::danger:
        return {color(Tokens::flag), color(Tokens::card), color(Tokens::card), color(Tokens::hover),
                color(Tokens::flagLine)};
    }
    return lookOf(PortalPill::Kind::soft);
}

QColor mix(const QColor& from, const QColor& to, double progress)
{
    auto channel = [progress](float a, float b) { return a + (b - a) * float(progress); };
    return QColor::fromRgbF(channel(from.redF(), to.redF()), channel(from.greenF(), to.greenF()),
                            channel(from.blueF(), to.blueF()), channel(from.alphaF(), to.alphaF()));
}

QColor faded(QColor colour, double progress)
{
    colour.setAlphaF(colour.alphaF() * float(progress));
    return colour;
}

constexpr double fullWidthVerticalPadding = 5;

}

PortalPill::PortalPill(const QString& title, Kind kind, PortalControlSize size, bool fullWidth, QWidget* parent)
    : QAbstractButton(parent)
    , m_kind(kind)
    , m_size(size)
    , m_fullWidth(fullWidth)
    , m_hover(new PortalHoverState(this))
{
    setText(L10n::show(title));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    QSizePolicy policy(fullWidth ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    policy.setHeightForWidth(fullWidth);
    setSizePolicy(policy);
}

void PortalPill::setGlyph(const QString& glyph)
{
    m_glyph = glyph;
    updateGeometry();
    update();
}

double PortalPill::pillHeight() const
{
    return m_size == PortalControlSize::small ? Portal::Metrics::pillSmallHeight : Portal::Metrics::pillHeight;
}

QFont PortalPill::titleFont() const
{
    return HubFont::make(
        m_size == PortalControlSize::small ? Portal::Metrics::pillSmallFont : Portal::Metrics::pillFont, QFont::Medium);
}

double PortalPill::horizontalPadding() const
{
    return m_size == PortalControlSize::small ? Portal::Metrics::pillSmallPadding : Portal::Metrics::pillPadding;
}

double PortalPill::glyphRoom() const
{
    return m_glyph.isEmpty() ? 0 : Portal::Metrics::pillIcon + Portal::Metrics::pillGap;
}

int PortalPill::textFlags() const
{
    return Qt::AlignCenter | (m_fullWidth ? Qt::TextWordWrap : Qt::TextSingleLine);
}

QRectF PortalPill::textRect(double width) const
{
    const double inner = std::max(0.0, width - 2 * horizontalPadding() - glyphRoom());
    const QFontMetricsF metrics(titleFont());
    QRectF bounds = metrics.boundingRect(QRectF(0, 0, inner, 1e6), textFlags(), text());
    if (m_fullWidth)
        bounds.setHeight(std::min(bounds.height(), metrics.lineSpacing() * fullWidthLineLimit));
    return bounds;
}

QSize PortalPill::sizeHint() const
{
    const double textWidth = QFontMetricsF(titleFont()).horizontalAdvance(text());
    const double width = 2 * horizontalPadding() + glyphRoom() + textWidth;
    return QSize(qCeil(width), heightForWidth(qCeil(width)));
}

QSize PortalPill::minimumSizeHint() const
{
    return m_fullWidth ? QSize(qCeil(2 * horizontalPadding() + glyphRoom()), qCeil(pillHeight())) : sizeHint();
}

int PortalPill::heightForWidth(int width) const
{
    if (!m_fullWidth)
        return qCeil(pillHeight());
    return qCeil(std::max(pillHeight(), textRect(width).height() + 2 * fullWidthVerticalPadding));
}

bool PortalPill::hitButton(const QPoint& position) const
{
    QPainterPath shape;
    const double radius = std::min(pillHeight(), double(height())) / 2;
    shape.addRoundedRect(QRectF(rect()), radius, radius);
    return shape.contains(position);
}

void PortalPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(PortalDisabledLook::opacity(this));
    const Look look = lookOf(m_kind);
    const double progress = m_hover->progress();
    const QRectF shapeRect(rect());
    const double radius = std::min(pillHeight(), shapeRect.height()) / 2;

    const QColor border = look.border ? look.border->resolve(this) : QColor();
    const QColor wash = look.wash && progress > 0 ? faded(look.wash->resolve(this), progress) : QColor();
    const QColor fill = mix(look.rest.resolve(this), look.active.resolve(this), progress);
    // The wash lies over the fill, under the border.
    PortalSurface::paint(painter, shapeRect, radius, fill, wash.isValid() ? QColor() : border);
    if (wash.isValid())
        PortalSurface::paint(painter, shapeRect, radius, wash, border);

    const QColor textColour = look.text.resolve(this);
    // A one-line title is shaped once and kept; a wrapping one is set for its width.
    const QRectF text = m_fullWidth ? textRect(width())
                                    : QRectF(0, 0, PortalTextRun::width(titleFont(), this->text()), pillHeight());
    const double contentWidth = glyphRoom() + text.width();
    double x = (width() - contentWidth) / 2;
    if (!m_glyph.isEmpty()) {
        const double side = Portal::Metrics::pillIcon;
        const QRectF glyphRect(x, (height() - side) / 2, side, side);
        PortalGlyph::paint(painter, m_glyph, glyphRect, textColour);
        x += glyphRoom();
    }
    painter.setPen(textColour);
    painter.setFont(titleFont());
    const QRectF textArea(x, (height() - text.height()) / 2, contentWidth - glyphRoom(), text.height());
    if (m_fullWidth)
        painter.drawText(textArea, textFlags(), this->text());
    else
        PortalTextRun::draw(painter, textArea, Qt::AlignCenter, titleFont(), this->text());

    PortalFocusRing::paint(painter, this, shapeRect, radius);
}
