#pragma once
// The heat map's legend: "Less", the four activity colours, "More", then the
// hatched square and "No data". Hidden from assistive technologies: the
// list view says the same in words.
#include <QWidget>

class HeatmapLegend : public QWidget {
public:
    explicit HeatmapLegend(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};
