#pragma once
// The microphone test's level: 14 thin bars, lit from the left as the level
// rises, their lit heights an irregular saw-tooth so the meter reads as a
// waveform rather than a staircase. Assistive technologies read one element
// named "Microphone" whose value is the level in percent. A new level is
// reached over 0.08 s, linearly, on the window's animation clock.
#include "ui/animation/AnimatedValue.h"

#include <QWidget>

class SettingsLevelMeter : public QWidget {
public:
    static constexpr int bars = 14;

    explicit SettingsLevelMeter(float level = 0, QWidget* parent = nullptr);
    ~SettingsLevelMeter() override;

    // Bar `index` is lit when the level is above index / 14.
    static bool isLit(float level, int index);
    static double litHeight(int index);
    // "0 %" to "100 %": the level clamped to 0 ... 1, in whole percent.
    static QString accessibleValue(float level);

    float level() const { return m_level; }
    // The level drawn now: on its way to `level()` while the change animates.
    float shownLevel() const { return float(m_shown.shown()); }
    void setLevel(float level);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    float m_level;
    AnimatedValue m_shown;
};
