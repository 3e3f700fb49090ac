#pragma once
// Dots on a square grid over the whole widget, in the `dot` colour: the
// texture of panels that ask for it. Takes no clicks, has no accessible role.
#include <QWidget>

class QPainter;

class PortalDotGrid : public QWidget {
public:
    explicit PortalDotGrid(QWidget* parent = nullptr);

    // Fills `size` with the grid's dots in `colour`: one per cell of the grid's
    // pitch, centred in the cell, none in a cell cut short by the edge.
    static void paint(QPainter& painter, const QSizeF& size, const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;
};
