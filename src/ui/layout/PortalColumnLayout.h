#pragma once
// A vertical box that keeps its items at the top, each at its height for the
// width it gets. Qt's own top alignment on a layout caps the layout at its
// preferred height, which for wrapped text is the height of one unbroken
// line per paragraph, so a column of wrapping text given room for all of it
// still squeezed its rows (a card or a note's last line cut off). This one
// is never shorter than its items need at its width; room beyond that stays
// below them, as top alignment leaves it.
#include <QVBoxLayout>

class PortalColumnLayout : public QVBoxLayout {
public:
    explicit PortalColumnLayout(QWidget* parent = nullptr);

    void setGeometry(const QRect& rect) override;
};
