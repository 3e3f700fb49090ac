#pragma once
// The heat map of daily activity: weekday labels on the left, month names
// above, one column of seven squares per week. Every square has a tooltip
// with its date and counts; today's square and the one under the pointer
// carry a ring. On first showing the squares grow in column by column,
// unless the window does not animate or motion is reduced. Screen readers
// get one element per week ("Week of Oct 11: 1,020 words").
#include "usage/UsageInsights.h"

#include <QList>
#include <QWidget>
#include <memory>
#include <optional>

class ClockTween;

class InsightsHeatmap : public QWidget {
public:
    explicit InsightsHeatmap(QWidget* parent = nullptr);
    ~InsightsHeatmap() override;

    // The page of `columns` weeks `offset` weeks back from the newest.
    void setPage(const UsageInsights& insights, int columns, int offset);
    const QList<QList<UsageInsights::Cell>>& weeks() const { return m_weeks; }
    // The tooltip of the square at a point, if there is one.
    std::optional<QString> tooltipAt(const QPoint& position) const;
    bool revealed() const { return m_revealed; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct Hit {
        int column = -1;
        int row = -1;
        bool operator==(const Hit&) const = default;
    };
    std::optional<Hit> hitAt(const QPointF& position) const;
    QRectF squareRect(int column, int row) const;
    // 0 (small and clear) to 1 (in place) for a column during the reveal.
    double revealOf(int column) const;
    bool staggers() const;
    void updateWeekElements();

    std::optional<UsageInsights> m_insights;
    QList<QList<UsageInsights::Cell>> m_weeks;
    QList<std::optional<QString>> m_weekdays;
    QList<QPair<int, QString>> m_months;
    QList<QWidget*> m_weekElements;
    std::optional<Hit> m_hover;
    bool m_revealed = false;
    std::unique_ptr<ClockTween> m_reveal;
    // Milliseconds into the reveal, the first column's start at 0.
    double m_revealElapsed = 0;
};
