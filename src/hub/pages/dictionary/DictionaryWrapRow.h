#pragma once
// Lays a few views out in a row that wraps onto further lines when they do
// not fit. Every line with two or more views is spread to the full width,
// so a leading and a trailing view stay at the two edges and stack when the
// width is too small. Nothing is cached between measuring and placing.
#include <QLayout>
#include <QList>

class DictionaryWrapRow final : public QLayout {
public:
    struct Item {
        int index = 0;
        QSize size;
    };

    DictionaryWrapRow(double spacing, double lineSpacing, QWidget* parent = nullptr);
    ~DictionaryWrapRow() override;

    // The lines for `maxWidth` (negative: no limit), each never empty.
    QList<QList<Item>> lines(int maxWidth) const;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override { return int(m_items.size()); }
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

private:
    QList<QLayoutItem*> m_items;
    double m_spacing;
    double m_lineSpacing;
};
