#include "ui/insights/InsightsPeriodPill.h"

#include "usage/InsightsCopy.h"

#include "ui/controls/PortalDisabledLook.h"
#include "ui/controls/PortalGlyph.h"
#include "ui/tokens/PortalColor.h"
#include "ui/type/HubFont.h"

#include "product/L10n.h"

#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

constexpr double leadingPadding = 12;
constexpr double trailingPadding = 10;
constexpr double pillHeight = 30;
constexpr double chevronBox = 13;
constexpr double chevron = 9.5;
constexpr double titleGap = 5;

QFont pillFont()
{
    return HubFont::make(13, QFont::Medium);
}

}

InsightsPeriodPill::InsightsPeriodPill(UsageInsights::Period period, QWidget* parent)
    : QAbstractButton(parent)
    , m_period(period)
{
    setObjectName(QStringLiteral("usage-period"));
    setAccessibleName(L10n::show(InsightsCopy::periodLabel()));
    setToolTip(L10n::show(InsightsCopy::periodLabel()));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleDescription(title());
    QObject::connect(this, &QAbstractButton::clicked, this, [this] { popUp(); });
}

QString InsightsPeriodPill::title() const
{
    return L10n::show(InsightsCopy::periodTitle(m_period));
}

void InsightsPeriodPill::setPeriod(UsageInsights::Period period)
{
    if (period == m_period)
        return;
    m_period = period;
    setAccessibleDescription(title());
    updateGeometry();
    update();
}

QSize InsightsPeriodPill::sizeHint() const
{
    const double width = leadingPadding + QFontMetricsF(pillFont()).horizontalAdvance(title()) + titleGap + chevronBox
        + trailingPadding;
    return QSize(int(std::ceil(width)), int(pillHeight));
}

QMenu* InsightsPeriodPill::menu() const
{
    return m_menu;
}

QPoint InsightsPeriodPill::menuOrigin() const
{
    return mapToGlobal(QPoint(0, height() + 4));
}

void InsightsPeriodPill::popUp()
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const UsageInsights::Period period : InsightsCopy::periods()) {
        QAction* action = menu->addAction(L10n::show(InsightsCopy::periodTitle(period)));
        action->setCheckable(true);
        action->setChecked(period == m_period);
        QObject::connect(action, &QAction::triggered, this, [this, period] {
            setPeriod(period);
            if (m_choose)
                m_choose(period);
        });
    }
    m_menu = menu;
    // Not exec: the menu runs in the application's own event loop.
    menu->popup(menuOrigin());
}

void InsightsPeriodPill::enterEvent(QEnterEvent* event)
{
    m_hovering = true;
    update();
    QAbstractButton::enterEvent(event);
}

void InsightsPeriodPill::leaveEvent(QEvent* event)
{
    m_hovering = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void InsightsPeriodPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(PortalDisabledLook::opacity(this));
    const QRectF bounds(rect());
    const double radius = bounds.height() / 2;
    QPainterPath capsule;
    capsule.addRoundedRect(bounds, radius, radius);
    painter.fillPath(capsule, Portal::color(Portal::Tokens::card).resolve(this));
    if (m_hovering || isDown())
        painter.fillPath(capsule, Portal::color(Portal::Tokens::hover).resolve(this));
    painter.setPen(QPen(Portal::color(Portal::Tokens::lineStrong).resolve(this), 1));
    painter.drawRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);

    const QFont font = pillFont();
    const double titleWidth = QFontMetricsF(font).horizontalAdvance(title());
    painter.setFont(font);
    painter.setPen(Portal::color(Portal::Tokens::ink1).resolve(this));
    painter.drawText(QRectF(leadingPadding, 0, titleWidth + 1, bounds.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title());
    const QRectF box(leadingPadding + titleWidth + titleGap, (bounds.height() - chevronBox) / 2, chevronBox,
                     chevronBox);
    PortalGlyph::paint(painter, QStringLiteral("chevron-down"),
                       QRectF(box.center().x() - chevron / 2, box.center().y() - chevron / 2, chevron, chevron),
                       Portal::color(Portal::Tokens::ink3).resolve(this));
}
