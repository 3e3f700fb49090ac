#pragma once
// What a floating window of ours asks of the desktop beyond what Qt's window
// flags say: to be shown on every virtual desktop and kept out of the task bar
// and pager, and whether it is on the desktop the user looks at.
#include <memory>

class DesktopWindows {
public:
    virtual ~DesktopWindows() = default;

    // Asks the window manager to show the window `window` (a native window id)
    // on every desktop, above others, and not in the task bar or pager. Call it
    // after the window is mapped; calling it again is harmless.
    virtual void pinToAllDesktops(unsigned long window) = 0;
    // Whether the window is on the current desktop: true when it is on all of
    // them, when the desktop keeps no desktops, or when nothing can be read.
    virtual bool isOnCurrentDesktop(unsigned long window) = 0;

    // The session's X display. Main thread only.
    static DesktopWindows& shared();
    // Installs `fake` for tests (null: the real one again, made on next use).
    static void resetForTests(std::shared_ptr<DesktopWindows> fake = nullptr);
};
