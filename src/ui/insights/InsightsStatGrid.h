#pragma once
// The four stat cards of an insights period in two rows of two at every
// width: the cards of a row share its width equally and are as tall as the
// taller of them.
#include "usage/InsightsStat.h"
#include "usage/UsageInsights.h"

#include <QList>
#include <QWidget>

class InsightsStatCard;

class InsightsStatGrid : public QWidget {
public:
    InsightsStatGrid(const QList<InsightsStat>& stats, const UsageInsights::Summary& summary,
                     QWidget* parent = nullptr);

    void setStats(const QList<InsightsStat>& stats, const UsageInsights::Summary& summary);
    void setProgress(double progress);
    const QList<InsightsStatCard*>& cards() const { return m_cards; }

private:
    QList<InsightsStatCard*> m_cards;
};
