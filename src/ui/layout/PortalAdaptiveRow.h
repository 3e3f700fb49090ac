#pragma once
// Two children side by side (a text column and its control) while the text
// column keeps its minimum width, else stacked, the control under the text.
// Behind setting rows and banners. Measuring and placing share one
// arrangement, so a row never asks for one height and fills another.
#include <QLayout>
#include <QList>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <optional>

class PortalAdaptiveRow : public QLayout {
public:
    struct Child {
        QSizeF ideal;
        // The child's height at a given width (text that wraps); its ideal
        // height when absent.
        std::function<double(double)> heightForWidth;

        double heightAt(double width) const { return heightForWidth ? heightForWidth(width) : ideal.height(); }
    };

    struct Arrangement {
        bool sideBySide = true;
        QRectF leading;
        QRectF trailing;
        QSizeF size;
    };

    // Whether the children fit side by side: the text column may miss its
    // minimum by less than half a logical pixel without the row stacking.
    static bool sideBySide(double width, double trailingWidth, double gap, double minimumLeadingWidth);

    // The two frames for `width`; without a width, for both ideal widths and
    // the gap.
    static Arrangement arrange(std::optional<double> width, const Child& leading, const Child& trailing, double gap,
                               double stackedGap, double minimumLeadingWidth);

    PortalAdaptiveRow(double gap, double stackedGap, double minimumLeadingWidth, QWidget* parent = nullptr);
    ~PortalAdaptiveRow() override;

    void setMinimumLeadingWidth(double width);
    double minimumLeadingWidth() const { return m_minimumLeadingWidth; }

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    std::optional<Arrangement> arrangeItems(std::optional<double> width) const;

    QList<QLayoutItem*> m_items;
    double m_gap;
    double m_stackedGap;
    double m_minimumLeadingWidth;
};
