#pragma once
// The microphone check's live level: 19 rounded bars centred in a row,
// tallest in the middle, all growing with the level (which reaches full
// height at a quarter of the capture's level scale), green once the level
// is more than a trace and grey at rest. Read by assistive technologies as
// one element. Level changes ease out over a tenth of a second.
#include "ui/animation/AnimatedValue.h"

#include <QWidget>

class OnboardingAudioMeter final : public QWidget {
public:
    static constexpr int bars = 19;
    static constexpr double barWidth = 7;
    static constexpr double barGap = 5;
    static constexpr int meterHeight = 80;

    explicit OnboardingAudioMeter(QWidget* parent = nullptr);

    // 0 ... 1: the level times four, clamped; 0 when not running or not a number.
    static double normalised(float level, bool running);
    static double barHeight(double normalisedLevel, int index);
    static bool lit(double normalisedLevel) { return normalisedLevel > 0.03; }

    void setLevel(float level, bool running);
    double shownLevel() const { return m_shown.shown(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_running = false;
    AnimatedValue m_shown;
};
