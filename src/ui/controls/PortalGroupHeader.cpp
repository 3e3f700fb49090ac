#include "ui/controls/PortalGroupHeader.h"

#include "product/L10n.h"
#include "ui/controls/PortalGlyph.h"
#include "ui/tokens/PortalColor.h"
#include "ui/type/HubFont.h"

#include "ui/type/PortalTextRun.h"
#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

namespace {

constexpr double titleSize = 14;
constexpr double glyphGap = 8;
constexpr double ruleHeight = 1;
constexpr double belowRule = 4;

}

PortalGroupHeader::PortalGroupHeader(const QString& title, const QString& glyph, double topSpacing, QWidget* parent)
    : QWidget(parent)
    , m_title(L10n::show(title))
    , m_glyph(glyph)
    , m_topSpacing(topSpacing)
{
    setAccessibleName(m_title);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QFont PortalGroupHeader::titleFont() const
{
    return HubFont::make(titleSize, QFont::DemiBold);
}

double PortalGroupHeader::contentHeight() const
{
    return std::max(Portal::Metrics::groupHeaderGlyph, double(qCeil(QFontMetricsF(titleFont()).height())));
}

QRectF PortalGroupHeader::ruleRect() const
{
    const double bottom = m_topSpacing + contentHeight() + Portal::Metrics::groupHeaderBottom;
    return QRectF(0, bottom - ruleHeight, width(), ruleHeight);
}

QSize PortalGroupHeader::sizeHint() const
{
    const double glyph = Portal::Metrics::groupHeaderGlyph;
    const double width = glyph + glyphGap + QFontMetricsF(titleFont()).horizontalAdvance(m_title);
    return QSize(qCeil(width), minimumSizeHint().height());
}

QSize PortalGroupHeader::minimumSizeHint() const
{
    return QSize(0, qCeil(m_topSpacing + contentHeight() + Portal::Metrics::groupHeaderBottom + belowRule));
}

void PortalGroupHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = Portal::color(Portal::Tokens::ink3).resolve(this);
    const double glyph = Portal::Metrics::groupHeaderGlyph;
    const double middle = m_topSpacing + contentHeight() / 2;
    PortalGlyph::paint(painter, m_glyph, QRectF(0, middle - glyph / 2, glyph, glyph), ink);
    painter.setFont(titleFont());
    painter.setPen(ink);
    const double left = glyph + glyphGap;
    PortalTextRun::draw(painter, QRectF(left, m_topSpacing, width() - left, contentHeight()),
                        Qt::AlignLeft | Qt::AlignVCenter, titleFont(), m_title);
    painter.fillRect(ruleRect(), Portal::color(Portal::Tokens::line).resolve(this));
}
