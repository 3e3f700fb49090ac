#pragma once
// DesktopWindows over EWMH: client messages to the root window for the
// window's state and desktop, and the desktop properties read back.
#include "platform/DesktopWindows.h"
#include "platform/linux/X11Display.h"

class X11DesktopWindows final : public DesktopWindows {
public:
    void pinToAllDesktops(unsigned long window) override;
    bool isOnCurrentDesktop(unsigned long window) override;

private:
    X11Display m_display;
};
