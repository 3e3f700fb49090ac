#pragma once
// A wrapping layout: children in lines, left to right, a new line when the
// next child does not fit. Measuring and placing use the same arrangement, so
// the height it asks for a width is the height it fills.
#include <QLayout>
#include <QList>
#include <QRectF>
#include <QSizeF>

#include <optional>

class PortalFlowLayout : public QLayout {
public:
    struct Arrangement {
        QList<QRectF> frames; // one per child, in order
        QSizeF size{0, 0};
    };

    // Lines broken at `maxWidth` (none: one line at full widths); a child
    // wider than the maximum gets a line of its own at the maximum width, and
    // children are centred vertically on their line's tallest.
    static Arrangement arrange(const QList<QSizeF>& sizes, std::optional<double> maxWidth, double spacing,
                               double lineSpacing);

    explicit PortalFlowLayout(QWidget* parent = nullptr, double spacing = 6, double lineSpacing = 6);
    ~PortalFlowLayout() override;

    double horizontalSpacing() const { return m_spacing; }
    double lineSpacing() const { return m_lineSpacing; }

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    Arrangement arrangeItems(std::optional<double> maxWidth) const;

    QList<QLayoutItem*> m_items;
    double m_spacing;
    double m_lineSpacing;
};
