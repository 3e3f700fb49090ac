#pragma once
// How each part of the main window comes and goes: the animation a change
// runs in (none when the window does not animate: the change is immediate)
// and the look a part enters from or leaves to. With reduced motion every
// movement becomes a plain crossfade.
#include "ui/animation/MotionFrame.h"
#include "ui/tokens/PortalAnimation.h"

#include <optional>

struct PortalTransition {
    std::optional<Portal::Animation> animation;
    MotionFrame hidden;

    // A new page rises a few points into place while it fades in.
    static PortalTransition pageEntering(bool animate, bool reduceMotion);
    // The old page only fades, and quicker, so the two never read as one
    // sliding sheet.
    static PortalTransition pageLeaving(bool animate, bool reduceMotion);
    // The settings dialog and sheets, opening and closing alike: a slight
    // scale about the centre with a fade.
    static PortalTransition overlay(bool animate, bool reduceMotion);
    // The scrim fades with the overlays.
    static PortalTransition scrim(bool animate, bool reduceMotion);
    // A toast comes up from a few points below while it fades in, and sinks
    // back as it goes.
    static PortalTransition toast(bool animate, bool reduceMotion);
};
