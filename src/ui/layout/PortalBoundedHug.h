#pragma once
// A layout that hugs its content up to a maximum size: a sheet takes the size
// its content asks for, never more than the window less its margins. Only the
// first child is measured; every child is centred in the layout's bounds.
#include <QLayout>
#include <QList>
#include <QSizeF>

#include <optional>

class PortalBoundedHug : public QLayout {
public:
    // In each dimension the smaller of the maximum and the offered size; a
    // dimension not offered counts as the maximum.
    static QSizeF proposal(std::optional<double> width, std::optional<double> height, const QSizeF& maximum);
    // In each dimension the smaller of the child's size and the maximum.
    static QSizeF size(const QSizeF& child, const QSizeF& maximum);

    explicit PortalBoundedHug(const QSizeF& maximum, QWidget* parent = nullptr);
    ~PortalBoundedHug() override;

    QSizeF maximum() const { return m_maximum; }
    void setMaximum(const QSizeF& maximum);

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    // The first child's size for a proposal, bounded by the maximum.
    QSizeF measure(std::optional<double> width, std::optional<double> height) const;

    QList<QLayoutItem*> m_items;
    QSizeF m_maximum;
};
