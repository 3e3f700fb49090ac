#pragma once
// The list that stands in for the heat map: the most recent counted days,
// newest first, with their dictations, words and activity level, under a
// header row and between hairline rules. Each row reads as one element.
#include "ui/insights/HeatmapCopy.h"

#include <QList>
#include <QWidget>

class InsightsActivityList : public QWidget {
public:
    explicit InsightsActivityList(QWidget* parent = nullptr);

    void setRows(const QList<HeatmapCopy::ListRow>& rows);
    const QList<HeatmapCopy::ListRow>& rows() const { return m_rows; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<QStringList> table() const;
    QList<double> columnWidths() const;
    double rowHeight() const;
    void placeRowElements();

    QList<HeatmapCopy::ListRow> m_rows;
    QList<QWidget*> m_rowElements;
};
