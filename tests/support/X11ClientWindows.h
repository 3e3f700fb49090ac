#pragma once
// The windows a window manager lists on the private desktop, as a user sees
// them: found by their title and the process that owns them, through the
// manager's own client list (_NET_CLIENT_LIST, _NET_WM_NAME, _NET_WM_PID).
#include <QString>

#include <optional>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

class X11ClientWindows {
public:
    explicit X11ClientWindows(Display* display)
        : m_display(display)
    {
    }

    // The mapped client window titled `title` that process `pid` owns.
    std::optional<Window> find(const QString& title, qint64 pid) const
    {
        const Window root = DefaultRootWindow(m_display);
        unsigned long count = 0;
        unsigned char* data = property(root, "_NET_CLIENT_LIST", XA_WINDOW, &count);
        std::optional<Window> found;
        const auto* windows = reinterpret_cast<const Window*>(data);
        for (unsigned long i = 0; data && i < count && !found; ++i) {
            if (ownerOf(windows[i]) == pid && titleOf(windows[i]) == title && isViewable(windows[i]))
                found = windows[i];
        }
        if (data)
            XFree(data);
        return found;
    }

private:
    unsigned char* property(Window window, const char* name, Atom type, unsigned long* count) const
    {
        Atom actualType = None;
        int format = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        const Atom atom = XInternAtom(m_display, name, False);
        if (XGetWindowProperty(m_display, window, atom, 0, 1 << 16, False, type, &actualType, &format, count, &after,
                               &data)
                != Success
            || actualType != type) {
            if (data)
                XFree(data);
            *count = 0;
            return nullptr;
        }
        return data;
    }

    qint64 ownerOf(Window window) const
    {
        unsigned long count = 0;
        unsigned char* data = property(window, "_NET_WM_PID", XA_CARDINAL, &count);
        // Format-32 properties come back as longs.
        const qint64 pid = data && count == 1 ? qint64(*reinterpret_cast<const unsigned long*>(data)) : -1;
        if (data)
            XFree(data);
        return pid;
    }

    QString titleOf(Window window) const
    {
        unsigned long count = 0;
        unsigned char* data = property(window, "_NET_WM_NAME", XInternAtom(m_display, "UTF8_STRING", False), &count);
        const QString title
            = data ? QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(count)) : QString();
        if (data)
            XFree(data);
        return title;
    }

    bool isViewable(Window window) const
    {
        XWindowAttributes attributes;
        return XGetWindowAttributes(m_display, window, &attributes) && attributes.map_state == IsViewable;
    }

    Display* m_display;
};
