#pragma once
// A wrapping layout: children in lines, left to right, a new line when the
// next child does not fit. Measuring and placing use the same arrangement, so
// the height it asks for a width is the height it fills. The pages' rows and
// the settings' chips share it; they differ only in how a line treats its
// children (`Mode`).
#include <QLayout>
#include <QList>
#include <QRectF>
#include <QSizeF>

#include <optional>

class PortalFlowLayout : public QLayout {
public:
    enum class Mode {
        // Children centred vertically on their line's tallest; a child wider
        // than the width is fitted to it.
        fitted,
        // Children top-aligned at their ideal sizes; a child wider than the
        // width keeps its size on a line of its own and overflows (nothing
        // shrinks); a measure for a width answers that width.
        ideal,
    };

    struct Arrangement {
        QList<QRectF> frames; // one per child, in order
        QSizeF size{0, 0};
    };

    // Lines broken at `maxWidth` (none: one line at full widths); a child
    // wider than the maximum gets a line of its own at the maximum width, and
    // children are centred vertically on their line's tallest.
    static Arrangement arrange(const QList<QSizeF>& sizes, std::optional<double> maxWidth, double spacing,
                               double lineSpacing, Mode mode = Mode::fitted);

    explicit PortalFlowLayout(QWidget* parent = nullptr, double spacing = 6, double lineSpacing = 6,
                              Mode mode = Mode::fitted);
    ~PortalFlowLayout() override;

    double horizontalSpacing() const { return m_spacing; }
    double lineSpacing() const { return m_lineSpacing; }
    Mode mode() const { return m_mode; }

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
    Mode m_mode;
};
