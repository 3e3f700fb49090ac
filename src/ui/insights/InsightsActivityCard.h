#pragma once
// The activity card under the stat cards: the three streak figures, the
// paged heat map of past weeks, its footer (pager, list link, legend) and,
// when opened, the list of the most recent days. The page starts at the
// newest weeks; only the pager moves it, and it is clamped again whenever
// the width (the number of columns) or the weeks change.
#include "usage/UsageInsights.h"

#include <QList>
#include <optional>

#include "ui/containers/PortalCard.h"

class InsightsActivityFooter;
class InsightsActivityList;
class InsightsHeatmap;
class InsightsValueView;

class InsightsActivityCard : public PortalCard {
public:
    InsightsActivityCard(const UsageInsights& insights, const UsageInsights::Summary& summary,
                         QWidget* parent = nullptr);

    void setInsights(const UsageInsights& insights, const UsageInsights::Summary& summary);
    void setProgress(double progress);
    // Opens or closes the list; before the first press it follows `initial`.
    void setListOpen(bool open);
    bool listOpen() const;
    int offset() const { return m_offset; }
    int columns() const;
    InsightsHeatmap* heatmap() const { return m_heatmap; }
    InsightsActivityFooter* footer() const { return m_footer; }
    InsightsActivityList* list() const { return m_list; }
    const QList<InsightsValueView*>& streakValues() const { return m_streakValues; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The grid's own width, from the heat map's; changes under half a point
    // are ignored.
    void setWidth(double width);
    void refresh();

    UsageInsights m_insights;
    UsageInsights::Summary m_summary;
    int m_offset = 0;
    std::optional<bool> m_listOpen;
    double m_bodyWidth = 0;
    QList<InsightsValueView*> m_streakValues;
    QList<QWidget*> m_streakItems;
    InsightsHeatmap* m_heatmap;
    InsightsActivityFooter* m_footer;
    InsightsActivityList* m_list;
    QWidget* m_listHolder = nullptr;
};
