#pragma once
// The status card's dot: a small filled circle over a soft halo that, while
// the card pulses and the window animates, grows and fades every 1.4 s on
// the window's animation clock.
#include "ui/tokens/DynamicColor.h"

#include <QWidget>
#include <memory>

class ClockTween;

class RailStatusDot final : public QWidget {
public:
    explicit RailStatusDot(QWidget* parent = nullptr);
    ~RailStatusDot() override;

    void setLook(DynamicColor colour, bool pulses);
    bool isPulsing() const;
    QSize sizeHint() const override { return {13, 13}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void startPulse();

    DynamicColor m_colour;
    bool m_pulses = false;
    std::unique_ptr<ClockTween> m_pulse;
    // 0 ... 1 through one pulse; 0 at rest.
    double m_progress = 0;
};
