#pragma once
// The small information button of the time-saved card: the info glyph on a
// 20-point rounded square that shows the hover fill under the pointer and
// the selected fill while pressed. Hover changes without animation.
#include <QAbstractButton>

class InsightsInfoButton : public QAbstractButton {
public:
    explicit InsightsInfoButton(QWidget* parent = nullptr);

    QSize sizeHint() const override { return QSize(20, 20); }
    QSize minimumSizeHint() const override { return sizeHint(); }
    bool hovering() const { return m_hovering; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_hovering = false;
};
