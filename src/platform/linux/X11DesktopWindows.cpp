#include "platform/linux/X11DesktopWindows.h"

#include "core/shared/SharedInstances.h"
#include "core/shared/SharedSlot.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <optional>

namespace {

// "All desktops" in _NET_WM_DESKTOP.
constexpr unsigned long allDesktops = 0xFFFFFFFFUL;
constexpr long stateAdd = 1;

std::optional<unsigned long> cardinal(Display* display, Window window, const char* name)
{
    const Atom property = XInternAtom(display, name, False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                                          &after, &data);
    std::optional<unsigned long> value;
    if (status == Success && data && count == 1 && format == 32)
        value = *reinterpret_cast<unsigned long*>(data) & 0xFFFFFFFFUL; // Xlib widens 32-bit items to long
    if (data)
        XFree(data);
    return value;
}

void sendToRoot(Display* display, Window window, const char* message, long a, long b, long c = 0)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, message, False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = a;
    event.xclient.data.l[1] = b;
    event.xclient.data.l[2] = c;
    event.xclient.data.l[3] = 1; // from a normal application
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

SharedSlot<DesktopWindows>& slot()
{
    static SharedSlot<DesktopWindows> instance;
    return instance;
}

}

void X11DesktopWindows::pinToAllDesktops(unsigned long window)
{
    Display* display = m_display.display();
    if (!display || !window)
        return;
    QMutexLocker lock(&m_display.mutex());
    const auto atom = [display](const char* name) { return long(XInternAtom(display, name, False)); };
    // A window not mapped yet is the client's to mark (the manager reads it at
    // the map); a mapped one is changed by asking the manager.
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, Window(window), &attributes) && attributes.map_state != IsViewable) {
        const unsigned long all = allDesktops;
        XChangeProperty(display, Window(window), XInternAtom(display, "_NET_WM_DESKTOP", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&all), 1);
    }
    // Pairs, as the state message carries at most two properties.
    sendToRoot(display, window, "_NET_WM_STATE", stateAdd, atom("_NET_WM_STATE_STICKY"), atom("_NET_WM_STATE_ABOVE"));
    sendToRoot(display, window, "_NET_WM_STATE", stateAdd, atom("_NET_WM_STATE_SKIP_TASKBAR"),
               atom("_NET_WM_STATE_SKIP_PAGER"));
    sendToRoot(display, window, "_NET_WM_DESKTOP", long(allDesktops), 1);
    XFlush(display);
}

bool X11DesktopWindows::isOnCurrentDesktop(unsigned long window)
{
    Display* display = m_display.display();
    if (!display || !window)
        return true;
    QMutexLocker lock(&m_display.mutex());
    const auto desktop = cardinal(display, Window(window), "_NET_WM_DESKTOP");
    const auto current = cardinal(display, DefaultRootWindow(display), "_NET_CURRENT_DESKTOP");
    if (!desktop || !current || *desktop == allDesktops)
        return true;
    return *desktop == *current;
}

DesktopWindows& DesktopWindows::shared()
{
    SharedInstances::registerReset([] { DesktopWindows::resetForTests(); });
    return slot().get([] { return std::make_shared<X11DesktopWindows>(); });
}

void DesktopWindows::resetForTests(std::shared_ptr<DesktopWindows> fake)
{
    // The one replaced is dropped here, outside the slot's lock.
    const auto replaced = slot().replace(std::move(fake));
}
