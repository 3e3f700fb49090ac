#pragma once
// The small indeterminate progress indicator of the meeting views: a ring
// with a turning arc while it is shown. Hidden from assistive technologies:
// the text beside it says what is happening.
#include <QWidget>

class QVariantAnimation;

class MeetingSpinner : public QWidget {
public:
    explicit MeetingSpinner(QWidget* parent = nullptr);

    QSize sizeHint() const override { return QSize(14, 14); }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QVariantAnimation* m_turn;
    double m_angle = 0;
};
