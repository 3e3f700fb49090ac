#pragma once
// The chips of the settings (dictation languages, translation favourites):
// children at their ideal sizes in lines, left to right, top-aligned, a new
// line when the next child would pass the right edge. A child wider than the
// width keeps its size on a line of its own and overflows; nothing shrinks.
// Measuring and placing walk the same arrangement.
#include <QLayout>
#include <QList>
#include <QRectF>
#include <QSizeF>

#include <optional>

class SettingsFlowLayout : public QLayout {
public:
    struct Arrangement {
        QList<QRectF> frames; // one per child, in order, from the origin
        // The given width (the widest line without one) and the height used.
        QSizeF size{0, 0};
    };

    static Arrangement arrange(const QList<QSizeF>& sizes, std::optional<double> width, double spacing = 6,
                               double lineSpacing = 6);

    explicit SettingsFlowLayout(QWidget* parent = nullptr, double spacing = 6, double lineSpacing = 6);
    ~SettingsFlowLayout() override;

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
    QList<QSizeF> sizes() const;

    QList<QLayoutItem*> m_items;
    double m_spacing;
    double m_lineSpacing;
};
