#pragma once
// Hands the desktop's animation switch to the windows: what the platform
// reads now, and every change while the application runs.
class DesktopMotion;
class MotionPreference;

namespace DesktopMotionLink {
void follow(MotionPreference& desktop, DesktopMotion& windows);
}
