#include "ui/insights/InsightsStatGrid.h"

#include "ui/insights/InsightsStatCard.h"

#include "ui/tokens/PortalMetrics.h"

#include <QGridLayout>

InsightsStatGrid::InsightsStatGrid(const QList<InsightsStat>& stats, const UsageInsights::Summary& summary,
                                   QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    const int gap = int(Portal::Gap::statGrid);
    grid->setHorizontalSpacing(gap);
    grid->setVerticalSpacing(gap);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    // Only the first four: two rows of two.
    for (qsizetype i = 0; i < std::min<qsizetype>(stats.size(), 4); ++i) {
        auto* card = new InsightsStatCard(stats.at(i), summary, this);
        grid->addWidget(card, int(i / 2), int(i % 2));
        m_cards.append(card);
    }
}

void InsightsStatGrid::setStats(const QList<InsightsStat>& stats, const UsageInsights::Summary& summary)
{
    for (qsizetype i = 0; i < std::min(stats.size(), m_cards.size()); ++i)
        m_cards.at(i)->setStat(stats.at(i), summary);
}

void InsightsStatGrid::setProgress(double progress)
{
    for (InsightsStatCard* card : m_cards)
        card->setProgress(progress);
}
