#pragma once
// How an animation's progress follows its time: a cubic Bézier from (0, 0) to
// (1, 1) with two control points, as motion designers specify curves.
#include <QPointF>

class TimingFunction {
public:
    constexpr TimingFunction(double x1, double y1, double x2, double y2)
        : m_x1(x1)
        , m_y1(y1)
        , m_x2(x2)
        , m_y2(y2)
    {
    }

    static constexpr TimingFunction linear() { return {0, 0, 1, 1}; }
    static constexpr TimingFunction easeIn() { return {0.42, 0, 1, 1}; }
    static constexpr TimingFunction easeOut() { return {0, 0, 0.58, 1}; }
    static constexpr TimingFunction easeInEaseOut() { return {0.42, 0, 0.58, 1}; }

    // The eased progress at the time fraction `x` (clamped to 0…1).
    double value(double x) const;

    bool operator==(const TimingFunction&) const = default;

private:
    double m_x1;
    double m_y1;
    double m_x2;
    double m_y2;
};
