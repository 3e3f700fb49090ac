#pragma once
// How the time-saved estimate is made, for the period a stat card shows: the
// formula, the 45-words-a-minute comparison, how words are counted, where the
// counts come from and how many dictations the estimate leaves out. 370
// wide; longer translations make it taller, never wider. The close button
// and Escape run `close`.
#include "usage/UsageInsights.h"

#include <QWidget>
#include <functional>

class InsightsMethodologyView : public QWidget {
public:
    InsightsMethodologyView(const UsageInsights::Summary& summary, std::function<void()> close,
                            QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void()> m_close;
};
