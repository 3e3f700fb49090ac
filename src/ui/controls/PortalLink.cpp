#include "ui/controls/PortalLink.h"

#include "product/L10n.h"
#include "ui/controls/PortalDisabledLook.h"
#include "ui/controls/PortalFocusRing.h"
#include "ui/controls/PortalHoverState.h"
#include "ui/tokens/PortalColor.h"
#include "ui/type/HubFont.h"
#include "ui/type/PortalTextStyle.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

namespace {

constexpr double pressedOpacity = 0.8;

}

PortalLink::PortalLink(const QString& title, bool quiet, QWidget* parent)
    : QAbstractButton(parent)
    , m_quiet(quiet)
    , m_hover(new PortalHoverState(this))
{
    setText(L10n::show(title));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QFont PortalLink::titleFont() const
{
    const Portal::TextStyle& style = m_quiet ? Portal::TextStyle::quietLink : Portal::TextStyle::link;
    return HubFont::make(style.size, style.weight);
}

QColor PortalLink::textColour() const
{
    if (!m_quiet)
        return Portal::color(Portal::Tokens::greenText).resolve(this);
    return Portal::color(m_hover->hovered() ? Portal::Tokens::ink1 : Portal::Tokens::ink3).resolve(this);
}

bool PortalLink::underlined() const
{
    return m_hover->hovered();
}

double PortalLink::contentOpacity() const
{
    return PortalDisabledLook::opacity(this) * (isDown() ? pressedOpacity : 1.0);
}

QSize PortalLink::sizeHint() const
{
    const QFontMetricsF metrics(titleFont());
    return QSize(qCeil(metrics.horizontalAdvance(text())), qCeil(metrics.height()));
}

void PortalLink::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setOpacity(contentOpacity());
    QFont font = titleFont();
    font.setUnderline(underlined());
    painter.setFont(font);
    painter.setPen(textColour());
    painter.drawText(QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
    PortalFocusRing::paint(painter, this, QRectF(rect()), 4);
}
