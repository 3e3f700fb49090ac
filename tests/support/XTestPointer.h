#pragma once
// A user's mouse on the private display: the pointer moved to a point and the
// left button pressed and released there through XTest, so the click reaches
// whichever window is under it, in whatever process owns that window.
#include <QPoint>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

class XTestPointer {
public:
    explicit XTestPointer(Display* display)
        : m_display(display)
    {
    }

    void click(QPoint at)
    {
        XTestFakeMotionEvent(m_display, -1, at.x(), at.y(), CurrentTime);
        XTestFakeButtonEvent(m_display, Button1, True, CurrentTime);
        XTestFakeButtonEvent(m_display, Button1, False, CurrentTime);
        XSync(m_display, False);
    }

private:
    Display* m_display;
};
