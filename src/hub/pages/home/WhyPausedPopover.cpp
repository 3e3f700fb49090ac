#include "hub/pages/home/WhyPausedPopover.h"

#include "hub/pages/home/HomeModels.h"
#include "product/L10n.h"
#include "ui/controls/PortalText.h"
#include "ui/surfaces/PortalPopBackground.h"
#include "ui/tokens/Appearance.h"
#include "ui/tokens/PortalColor.h"
#include "ui/type/PortalTextStyle.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

constexpr double radius = 10;
constexpr double arrowWidth = 16;
constexpr double arrowHeight = 8;
// 13 on 19: the text's size plus 6 between lines.
constexpr Portal::TextStyle explanationStyle = Portal::TextStyle::make(13, 19);

}

WhyPausedPopover::WhyPausedPopover(QWidget* anchor)
    : QWidget(anchor, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
    , m_anchor(anchor)
    , m_text(new PortalText(L10n::show(HomeLearning::pausedExplanation), explanationStyle,
                            Portal::color(Portal::Tokens::ink2)))
{
    setObjectName(QStringLiteral("home-learning-why-paused-popover"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    // The click that closes it must not reach the button again, or the
    // button would open it straight back.
    setAttribute(Qt::WA_NoMouseReplay);
    const QMarginsF reach = PortalPopBackground::reach();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(int(std::ceil(reach.left())) + 16, int(std::ceil(reach.top() + arrowHeight)) + 14,
                               int(std::ceil(reach.right())) + 16, int(std::ceil(reach.bottom())) + 14);
    m_text->setFixedWidth(textWidth);
    m_text->setFixedHeight(int(std::ceil(m_text->textHeight(textWidth))));
    column->addWidget(m_text);
}

void WhyPausedPopover::open()
{
    if (!m_anchor)
        return;
    // The look of the page, not of the desktop.
    Appearances::setOverride(this, Appearances::of(m_anchor));
    adjustSize();
    const QMarginsF reach = PortalPopBackground::reach();
    const QPoint bottomCentre = m_anchor->mapToGlobal(QPoint(m_anchor->width() / 2, m_anchor->height()));
    QPoint topLeft(bottomCentre.x() - width() / 2, bottomCentre.y() - int(std::round(reach.top())));
    if (const QScreen* screen = m_anchor->screen()) {
        const QRect free = screen->availableGeometry();
        topLeft.setX(std::clamp(topLeft.x(), free.left(), std::max(free.left(), free.right() - width())));
    }
    m_arrowX = bottomCentre.x() - topLeft.x();
    move(topLeft);
    show();
}

QRectF WhyPausedPopover::surface() const
{
    const QMarginsF reach = PortalPopBackground::reach();
    return QRectF(rect()).marginsRemoved(reach).adjusted(0, arrowHeight, 0, 0);
}

void WhyPausedPopover::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Appearance look = Appearances::of(this);
    const QColor fill = Portal::color(Portal::Tokens::card).resolve(look);
    const QRectF body = surface();
    PortalPopBackground::paint(painter, body, radius, fill, look);
    const double x
        = std::clamp(m_arrowX, body.left() + radius + arrowWidth / 2, body.right() - radius - arrowWidth / 2);
    QPainterPath arrow;
    arrow.moveTo(x - arrowWidth / 2, body.top() + 0.5);
    arrow.lineTo(x, body.top() - arrowHeight);
    arrow.lineTo(x + arrowWidth / 2, body.top() + 0.5);
    arrow.closeSubpath();
    painter.setPen(QPen(Portal::color(Portal::Tokens::popRing).resolve(look), 1));
    painter.drawPath(arrow);
    painter.setPen(Qt::NoPen);
    painter.fillPath(arrow, fill);
}
