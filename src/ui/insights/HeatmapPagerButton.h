#pragma once
// A heat-map pager button: a chevron pointing to earlier or later weeks on a
// 24-point rounded square that lights up under the pointer; faded to 0.3
// while there is no page that way.
#include <QAbstractButton>

class HeatmapPagerButton : public QAbstractButton {
public:
    enum class Direction { earlier, later };

    // `label` is English, shown in the interface language.
    HeatmapPagerButton(Direction direction, const QString& label, QWidget* parent = nullptr);

    QSize sizeHint() const override { return QSize(24, 24); }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Direction m_direction;
    bool m_hovering = false;
};
