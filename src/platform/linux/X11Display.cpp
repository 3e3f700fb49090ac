#include "platform/linux/X11Display.h"

#include <X11/Xlib.h>

namespace {
// A window that closes between two requests is normal; Xlib's default
// handler would end the process for it.
int ignoreErrors(Display*, XErrorEvent*)
{
    return 0;
}
}

X11Display::X11Display()
{
    static const bool installed = [] {
        XInitThreads();
        XSetErrorHandler(&ignoreErrors);
        return true;
    }();
    Q_UNUSED(installed);
    const QByteArray name = qgetenv("DISPLAY");
    if (name.isEmpty()) {
        m_reason = QStringLiteral("DISPLAY is not set");
        return;
    }
    m_display = XOpenDisplay(name.constData());
    if (!m_display)
        m_reason = QStringLiteral("cannot open X display ") + QString::fromLocal8Bit(name);
}

X11Display::~X11Display()
{
    if (m_display)
        XCloseDisplay(m_display);
}
