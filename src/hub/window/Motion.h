#pragma once
// The main window's few named animations and their reduced-motion form.
#include "ui/tokens/PortalAnimation.h"

namespace Motion {
// Ease-out 0.12 s: small state changes.
Portal::Animation micro();
// Ease-out 0.18 s: the home headline.
Portal::Animation quick();
// Page changes: a critically damped spring of response 0.26 s, which settles
// like an ease-out of that length.
Portal::Animation page();
// Ease-out 0.6 s: data that grows into place.
Portal::Animation data();
// The 0.15 s crossfade in place of any movement when motion is reduced.
Portal::Animation adaptive(const Portal::Animation& animation, bool reduceMotion);
}
