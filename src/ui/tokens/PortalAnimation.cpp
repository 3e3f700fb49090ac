#include "ui/tokens/PortalAnimation.h"

#include "ui/tokens/PortalMetrics.h"

#include <QPointF>

namespace Portal {

namespace {

QEasingCurve settleCurve()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.22, 0.61), QPointF(0.36, 1.0), QPointF(1, 1));
    return curve;
}

}

Animation Animation::hover()
{
    return {QEasingCurve::OutQuad, Timing::hover};
}
Animation Animation::search()
{
    return {QEasingCurve::InOutQuad, Timing::search};
}
Animation Animation::page()
{
    return {QEasingCurve::OutQuad, Timing::page};
}
Animation Animation::dialog()
{
    return {settleCurve(), Timing::dialog};
}
Animation Animation::switchKnob()
{
    return {settleCurve(), Timing::switchTravel};
}
Animation Animation::reducedMotion()
{
    return {QEasingCurve::InOutQuad, Timing::reduceMotion};
}

std::optional<Animation> animation(const Animation& animation, bool animates, bool reduceMotion)
{
    if (!animates)
        return std::nullopt;
    return reduceMotion ? Animation::reducedMotion() : animation;
}

}
