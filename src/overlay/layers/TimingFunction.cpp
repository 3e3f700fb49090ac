#include "overlay/layers/TimingFunction.h"

#include <algorithm>
#include <cmath>

namespace {
double bezier(double t, double p1, double p2)
{
    const double u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}
double slope(double t, double p1, double p2)
{
    const double u = 1 - t;
    return 3 * u * u * p1 + 6 * u * t * (p2 - p1) + 3 * t * t * (1 - p2);
}
}

double TimingFunction::value(double x) const
{
    x = std::clamp(x, 0.0, 1.0);
    if (m_x1 == m_y1 && m_x2 == m_y2)
        return x;
    // Newton steps on the curve's x, with bisection when the slope vanishes.
    double t = x;
    for (int i = 0; i < 8; ++i) {
        const double error = bezier(t, m_x1, m_x2) - x;
        if (std::abs(error) < 1e-7)
            return bezier(t, m_y1, m_y2);
        const double d = slope(t, m_x1, m_x2);
        if (std::abs(d) < 1e-6)
            break;
        t -= error / d;
    }
    double low = 0;
    double high = 1;
    t = x;
    for (int i = 0; i < 40; ++i) {
        const double current = bezier(t, m_x1, m_x2);
        if (std::abs(current - x) < 1e-7)
            break;
        (current < x ? low : high) = t;
        t = (low + high) / 2;
    }
    return bezier(t, m_y1, m_y2);
}
