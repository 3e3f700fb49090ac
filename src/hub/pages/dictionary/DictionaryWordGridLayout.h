#pragma once
// Lays the dictionary chips out in one, two or three equal columns. The
// number of columns follows the main pane's width when the page knows it,
// not the grid's own width, so the page and the window agree; without it
// the grid's width plus the page's side padding stands for the main pane.
// Each row is as tall as its tallest chip. Nothing is cached between
// measuring and placing.
#include <QLayout>
#include <QList>

class DictionaryWordGridLayout final : public QLayout {
public:
    explicit DictionaryWordGridLayout(double mainWidth = 0, QWidget* parent = nullptr);
    ~DictionaryWordGridLayout() override;

    void setMainWidth(double mainWidth);
    int columns(double width) const;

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
    // Lays out in `rect` (when `apply`) and returns the height used.
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> m_items;
    double m_mainWidth;
};
