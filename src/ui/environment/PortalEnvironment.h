#pragma once
// Values a window hands down to every view inside it: whether changes
// animate, whether a modal layer covers the page, reduced motion, and where
// layout probes go. Set on a widget, they hold for it and everything inside
// it until a descendant sets its own; a view reads them when it paints or
// animates, never from a global.
#include "ui/environment/PortalPageSeed.h"

#include <functional>
#include <memory>
#include <optional>

class Clock;
class PortalLayoutProbes;
class QWidget;

struct PortalEnvironment {
    // False where a window is drawn in its final state (snapshots): nothing animates.
    bool animates = true;
    // True on the page while the settings dialog or a sheet covers it: the
    // disabled look of the shared controls keeps full opacity.
    bool modalCovered = false;
    // Whether movement becomes a short crossfade; unset, the window follows
    // the desktop's wish (DesktopMotion). Read it through reducesMotion().
    std::optional<bool> reduceMotion;
    // Where views report their frames after layout; none in the running application.
    std::shared_ptr<PortalLayoutProbes> probes;
    // Where a view hands a toast to show over the window; none outside a window.
    std::function<void(const PortalToastMessage&)> showToast;
    // The clock animations run on, so a test steps them; none: the live clock.
    Clock* clock = nullptr;
    // The state a host asks the pages to start in; the default asks nothing.
    PortalPageSeed pageSeed;

    // The clock to animate on: `clock`, else the live one.
    Clock& animationClock() const;
    // Whether motion is reduced here: the window's choice, else the desktop's.
    bool reducesMotion() const;

    // The environment `widget` draws in: the nearest one set on it or an
    // ancestor, else the defaults.
    static PortalEnvironment of(const QWidget* widget);
    // Sets `environment` for `widget` and everything inside it, and repaints them.
    static void set(QWidget* widget, const PortalEnvironment& environment);
    // Removes what was set on `widget`, so it follows its parent again.
    static void clear(QWidget* widget);
};
