#include "hub/window/PortalTransition.h"

#include "hub/window/Motion.h"
#include "ui/tokens/PortalMetrics.h"

namespace {

constexpr double overlayScale = 0.98;
constexpr double toastDrop = 6;

// The moving look, or a plain fade when motion is reduced.
PortalTransition make(const Portal::Animation& animation, bool animate, bool reduceMotion, const MotionFrame& moving)
{
    return {.animation = Portal::animation(animation, animate, reduceMotion),
            .hidden = reduceMotion ? MotionFrame{.opacity = 0, .scale = 1, .offsetY = 0} : moving};
}

}

PortalTransition PortalTransition::pageEntering(bool animate, bool reduceMotion)
{
    return make(Portal::Animation::page(), animate, reduceMotion,
                {.opacity = 0, .scale = 1, .offsetY = Portal::Timing::pageRise});
}

PortalTransition PortalTransition::pageLeaving(bool animate, bool reduceMotion)
{
    return make(Motion::micro(), animate, reduceMotion, {.opacity = 0, .scale = 1, .offsetY = 0});
}

PortalTransition PortalTransition::overlay(bool animate, bool reduceMotion)
{
    return make(Portal::Animation::dialog(), animate, reduceMotion, {.opacity = 0, .scale = overlayScale, .offsetY = 0});
}

PortalTransition PortalTransition::scrim(bool animate, bool reduceMotion)
{
    return make(Portal::Animation::dialog(), animate, reduceMotion, {.opacity = 0, .scale = 1, .offsetY = 0});
}

PortalTransition PortalTransition::toast(bool animate, bool reduceMotion)
{
    return make(Portal::Animation::hover(), animate, reduceMotion, {.opacity = 0, .scale = 1, .offsetY = toastDrop});
}
