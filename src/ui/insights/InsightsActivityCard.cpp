#include "ui/insights/InsightsActivityCard.h"

#include "ui/insights/HeatmapCopy.h"
#include "ui/insights/HeatmapLayout.h"
#include "ui/insights/HeatmapPagerButton.h"
#include "ui/insights/InsightsActivityFooter.h"
#include "ui/insights/InsightsActivityList.h"
#include "ui/insights/InsightsHeatmap.h"
#include "ui/insights/InsightsValueView.h"

#include "usage/InsightsFormat.h"
#include "usage/InsightsStreaks.h"

#include "ui/controls/PortalLink.h"
#include "ui/controls/PortalText.h"
#include "ui/layout/PortalFlowLayout.h"
#include "ui/tokens/PortalColor.h"
#include "ui/type/HubFont.h"

#include "product/L10n.h"

#include <QEvent>
#include <QVBoxLayout>

namespace {

PortalCard::Options cardOptions()
{
    PortalCard::Options options;
    options.padding = QMargins(16, 16, 16, 14);
    options.radius = Portal::Radius::card;
    options.spacing = 0;
    return options;
}

constexpr int recentDayLimit = 14;

}

InsightsActivityCard::InsightsActivityCard(const UsageInsights& insights, const UsageInsights::Summary& summary,
                                           QWidget* parent)
    : PortalCard(cardOptions(), parent)
    , m_insights(insights)
    , m_summary(summary)
    , m_heatmap(new InsightsHeatmap(this))
    , m_footer(new InsightsActivityFooter(this))
    , m_list(new InsightsActivityList(this))
{
    setObjectName(QStringLiteral("insights-activity"));
    auto* streaks = new QWidget(this);
    auto* flow = new PortalFlowLayout(streaks, 36, 12);
    flow->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 3; ++i) {
        auto* item = new QWidget(streaks);
        auto* stack = new QVBoxLayout(item);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(4);
        auto* value = new InsightsValueView(Portal::TextStyle::miniValue, Portal::color(Portal::Tokens::ink1), item);
        stack->addWidget(value);
        auto* title = new PortalText(QString(), HubFont::make(12.5), Portal::color(Portal::Tokens::ink3), item);
        title->setObjectName(QStringLiteral("title"));
        stack->addWidget(title);
        flow->addWidget(item);
        m_streakValues.append(value);
        m_streakItems.append(item);
    }
    content()->addWidget(streaks);
    content()->addSpacing(18);
    content()->addWidget(m_heatmap);
    content()->addSpacing(12);
    content()->addWidget(m_footer);
    // The list sits 12 below the footer; hidden, it leaves no gap.
    m_listHolder = new QWidget(this);
    auto* holder = new QVBoxLayout(m_listHolder);
    holder->setContentsMargins(0, 12, 0, 0);
    m_list->setParent(m_listHolder);
    holder->addWidget(m_list);
    content()->addWidget(m_listHolder);
    m_heatmap->installEventFilter(this);

    QObject::connect(m_footer->earlier(), &HeatmapPagerButton::clicked, this, [this] {
        m_offset = HeatmapLayout::earlier(m_offset, m_insights.totalWeeks(), columns());
        refresh();
    });
    QObject::connect(m_footer->later(), &HeatmapPagerButton::clicked, this, [this] {
        m_offset = HeatmapLayout::later(m_offset, m_insights.totalWeeks(), columns());
        refresh();
    });
    QObject::connect(m_footer->listLink(), &PortalLink::clicked, this, [this] { setListOpen(!listOpen()); });
    refresh();
}

void InsightsActivityCard::setInsights(const UsageInsights& insights, const UsageInsights::Summary& summary)
{
    m_insights = insights;
    m_summary = summary;
    refresh();
}

void InsightsActivityCard::setProgress(double progress)
{
    for (InsightsValueView* value : m_streakValues)
        value->setProgress(progress);
}

bool InsightsActivityCard::listOpen() const
{
    // The running application opens the list only when asked.
    return m_listOpen.value_or(false);
}

void InsightsActivityCard::setListOpen(bool open)
{
    m_listOpen = open;
    refresh();
}

int InsightsActivityCard::columns() const
{
    return HeatmapLayout::columns(m_bodyWidth, m_insights.totalWeeks());
}

bool InsightsActivityCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_heatmap && event->type() == QEvent::Resize)
        setWidth(m_heatmap->width());
    return PortalCard::eventFilter(watched, event);
}

void InsightsActivityCard::setWidth(double width)
{
    const double body = std::max(width - HeatmapLayout::labelColumn - HeatmapLayout::labelGap, 0.0);
    if (std::abs(body - m_bodyWidth) <= 0.5)
        return;
    m_bodyWidth = body;
    refresh();
}

void InsightsActivityCard::refresh()
{
    const QLocale locale = InsightsFormat::interfaceLocale();
    const InsightsStreaks streaks(m_summary, m_insights);
    const QList<std::pair<QString, qint64>> items = streaks.items();
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QList<InsightsNumber> parts{{double(items[i].second), InsightsFormat::dayUnit(items[i].second), false}};
        m_streakValues[i]->setParts(parts);
        m_streakValues[i]->setLocale(locale);
        auto* title = m_streakItems[i]->findChild<PortalText*>(QStringLiteral("title"));
        title->setText(L10n::show(items[i].first));
        m_streakItems[i]->setAccessibleName(
            L10n::show(L10n::show(items[i].first) + QStringLiteral(": ") + InsightsFormat::text(parts, locale)));
    }

    const int totalWeeks = m_insights.totalWeeks();
    const int shownColumns = columns();
    const int shownOffset = HeatmapLayout::clamped(m_offset, totalWeeks, shownColumns);
    m_heatmap->setPage(m_insights, shownColumns, shownOffset);
    m_footer->earlier()->setEnabled(shownOffset < HeatmapLayout::maximumOffset(totalWeeks, shownColumns));
    m_footer->later()->setEnabled(shownOffset > 0);
    m_footer->setShowsList(listOpen());
    m_listHolder->setVisible(listOpen());
    if (listOpen()) {
        m_list->setRows(HeatmapCopy::listRows(m_insights.recentDays(recentDayLimit), m_insights.calendar(), locale));
    }
}
