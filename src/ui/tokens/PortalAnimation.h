#pragma once
// One animation of the design: a timing curve and a duration. Every animated
// change of a view goes through Portal::animation, so a window drawn in its
// final state animates nothing and reduced motion becomes a short crossfade.
#include <QEasingCurve>

#include <chrono>
#include <optional>

namespace Portal {

struct Animation {
    QEasingCurve curve;
    std::chrono::milliseconds duration;

    bool operator==(const Animation& other) const { return curve == other.curve && duration == other.duration; }

    // Hover and press states, toasts, changes on the home page: ease-out, 0.15 s.
    static Animation hover();
    // The search field opening and closing: ease-in-out, 0.2 s.
    static Animation search();
    // The page area when the page changes: ease-out, 0.2 s.
    static Animation page();
    // The settings dialog and sheets: the curve (0.22, 0.61), (0.36, 1.0), 0.18 s.
    static Animation dialog();
    // The switch knob: the dialog's curve, 0.25 s.
    static Animation switchKnob();
    // What replaces any motion when the user asks for less: ease-in-out, 0.15 s.
    static Animation reducedMotion();
};

// The animation a change runs in: none when `animates` is false (the change
// applies at once), the reduced-motion crossfade when `reduceMotion` is set,
// else `animation` itself.
std::optional<Animation> animation(const Animation& animation, bool animates, bool reduceMotion);

}
