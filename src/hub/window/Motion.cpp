#include "hub/window/Motion.h"

using namespace std::chrono_literals;

namespace Motion {

Portal::Animation micro()
{
    return {QEasingCurve::OutQuad, 120ms};
}

Portal::Animation quick()
{
    return {QEasingCurve::OutQuad, 180ms};
}

Portal::Animation page()
{
    return {QEasingCurve::OutCubic, 260ms};
}

Portal::Animation data()
{
    return {QEasingCurve::OutQuad, 600ms};
}

Portal::Animation adaptive(const Portal::Animation& animation, bool reduceMotion)
{
    return reduceMotion ? Portal::Animation::reducedMotion() : animation;
}

}
