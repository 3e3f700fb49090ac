#pragma once
// One stat card of the insights panel: the value (counting up with the
// panel's progress) above its title, on a white rounded card; the
// time-saved card adds the information button that opens the explanation of
// the estimate below it. Assistive technologies read the value as one
// element with the card's spoken label and its explanation as the hint.
#include "usage/InsightsStat.h"
#include "usage/UsageInsights.h"

#include <QPointer>
#include <QWidget>

class InsightsInfoButton;
class InsightsValueView;
class PortalText;

class InsightsStatCard : public QWidget {
public:
    InsightsStatCard(const InsightsStat& stat, const UsageInsights::Summary& summary, QWidget* parent = nullptr);

    void setStat(const InsightsStat& stat, const UsageInsights::Summary& summary);
    void setProgress(double progress);
    const InsightsStat& stat() const { return m_stat; }
    InsightsValueView* value() const { return m_value; }
    // The time-saved card's button; none on the others.
    InsightsInfoButton* infoButton() const { return m_info; }
    bool showingMethod() const { return m_popover != nullptr; }
    void setShowingMethod(bool showing);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void apply();

    InsightsStat m_stat;
    UsageInsights::Summary m_summary;
    InsightsValueView* m_value;
    PortalText* m_title;
    InsightsInfoButton* m_info = nullptr;
    QPointer<QWidget> m_popover;
};
