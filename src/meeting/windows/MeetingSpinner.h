#pragma once
// The small indeterminate progress indicator of the meeting views: a ring
// with an arc that turns once every 0.9 s while it is shown, on the window's
// animation clock (still where the window does not animate). Hidden from
// assistive technologies: the text beside it says what is happening.
#include <QWidget>
#include <memory>

class ClockTween;

class MeetingSpinner : public QWidget {
public:
    explicit MeetingSpinner(QWidget* parent = nullptr);
    ~MeetingSpinner() override;

    QSize sizeHint() const override { return QSize(14, 14); }
    // Degrees the arc has turned from the top, 0 ... 360.
    double angle() const { return m_angle; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<ClockTween> m_turn;
    double m_angle = 0;
};
