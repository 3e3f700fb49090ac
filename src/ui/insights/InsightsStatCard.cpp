#include "ui/insights/InsightsStatCard.h"

#include "ui/insights/InsightsInfoButton.h"
#include "ui/insights/InsightsMethodologyView.h"
#include "ui/insights/InsightsValueView.h"

#include "usage/InsightsFormat.h"

#include "ui/controls/PortalText.h"
#include "ui/tokens/PortalColor.h"
#include "ui/tokens/PortalMetrics.h"
#include "ui/type/HubFont.h"

#include "product/L10n.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

DynamicColor toneColour(InsightsStat::Tone tone)
{
    switch (tone) {
    case InsightsStat::Tone::positive:
        return Portal::color(Portal::Tokens::greenText);
    case InsightsStat::Tone::muted:
        return Portal::color(Portal::Tokens::ink4);
    case InsightsStat::Tone::normal:
        break;
    }
    return Portal::color(Portal::Tokens::ink1);
}

}

InsightsStatCard::InsightsStatCard(const InsightsStat& stat, const UsageInsights::Summary& summary, QWidget* parent)
    : QWidget(parent)
    , m_stat(stat)
    , m_summary(summary)
    , m_value(new InsightsValueView(Portal::TextStyle::statValue, toneColour(stat.tone), this))
    , m_title(new PortalText(QString(), HubFont::make(13), Portal::color(Portal::Tokens::ink3), this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(16, 16, 16, 14);
    stack->setSpacing(6);
    m_value->setMinimumHeight(30);
    stack->addWidget(m_value, 0, Qt::AlignLeft | Qt::AlignBottom);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(4);
    titleRow->addWidget(m_title, 0, Qt::AlignVCenter);
    if (stat.hasMethodology()) {
        m_info = new InsightsInfoButton(this);
        QObject::connect(m_info, &InsightsInfoButton::clicked, this, [this] { setShowingMethod(!showingMethod()); });
        titleRow->addWidget(m_info, 0, Qt::AlignVCenter);
    }
    titleRow->addStretch(1);
    stack->addLayout(titleRow);
    stack->addStretch(1);
    apply();
}

void InsightsStatCard::setStat(const InsightsStat& stat, const UsageInsights::Summary& summary)
{
    m_stat = stat;
    m_summary = summary;
    apply();
}

void InsightsStatCard::apply()
{
    const QLocale locale = InsightsFormat::interfaceLocale();
    m_value->setParts(m_stat.parts);
    m_value->setColour(toneColour(m_stat.tone));
    m_value->setLocale(locale);
    m_value->setObjectName(m_stat.identifier());
    m_value->setAccessibleName(m_stat.accessibilityLabel(locale));
    m_value->setAccessibleDescription(L10n::show(m_stat.explanation));
    m_title->setText(L10n::show(m_stat.title));
    setToolTip(L10n::show(m_stat.explanation));
}

void InsightsStatCard::setProgress(double progress)
{
    m_value->setProgress(progress);
}

void InsightsStatCard::setShowingMethod(bool showing)
{
    if (!m_info || showing == showingMethod())
        return;
    if (!showing) {
        m_popover->close();
        return;
    }
    // A pop-up below the button: a click outside or Escape closes it, and the
    // flag follows whichever way it closed.
    auto* popover = new QWidget(this, Qt::Popup | Qt::FramelessWindowHint);
    popover->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(popover);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new InsightsMethodologyView(
        m_summary, [this] { setShowingMethod(false); }, popover));
    m_popover = popover;
    popover->adjustSize();
    popover->move(m_info->mapToGlobal(QPoint(m_info->width() / 2 - popover->width() / 2, m_info->height() + 4)));
    popover->show();
}

void InsightsStatCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = Portal::Radius::card;
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(shape, Portal::color(Portal::Tokens::card).resolve(this));
    painter.setPen(QPen(Portal::color(Portal::Tokens::cardEdge).resolve(this), 1));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
}
