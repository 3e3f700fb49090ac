#pragma once
// The status card's dot: a small filled circle over a soft halo that, while
// the card pulses and the window animates, grows and fades every 1.4 s.
#include "ui/tokens/DynamicColor.h"

#include <QWidget>

class QVariantAnimation;

class RailStatusDot final : public QWidget {
public:
    explicit RailStatusDot(QWidget* parent = nullptr);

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
    QVariantAnimation* m_pulse;
};
