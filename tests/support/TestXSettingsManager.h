#pragma once
// An XSETTINGS manager of the test's own on the private display, doing what a
// desktop's settings daemon does: it owns the screen's settings selection
// with a window of its own, keeps the settings in that window's property,
// announces itself to the root window, and goes away by destroying the window.
#include "support/XSettingsBytes.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

class TestXSettingsManager {
public:
    // Opens its own connection to the display `DISPLAY` names.
    TestXSettingsManager()
        : m_display(XOpenDisplay(nullptr))
    {
    }

    ~TestXSettingsManager()
    {
        stop();
        if (m_display)
            XCloseDisplay(m_display);
    }

    TestXSettingsManager(const TestXSettingsManager&) = delete;
    TestXSettingsManager& operator=(const TestXSettingsManager&) = delete;

    bool connected() const { return m_display; }

    // Takes the selection and publishes `settings`; false when another
    // manager holds it.
    bool start(const XSettingsBytes& settings)
    {
        const Window root = DefaultRootWindow(m_display);
        m_window = XCreateSimpleWindow(m_display, root, 0, 0, 1, 1, 0, 0, 0);
        publish(settings);
        const Atom selection = selectionAtom();
        XSetSelectionOwner(m_display, selection, m_window, CurrentTime);
        if (XGetSelectionOwner(m_display, selection) != m_window)
            return false;
        XEvent announcement{};
        announcement.xclient.type = ClientMessage;
        announcement.xclient.window = root;
        announcement.xclient.message_type = XInternAtom(m_display, "MANAGER", False);
        announcement.xclient.format = 32;
        announcement.xclient.data.l[0] = CurrentTime;
        announcement.xclient.data.l[1] = long(selection);
        announcement.xclient.data.l[2] = long(m_window);
        XSendEvent(m_display, root, False, StructureNotifyMask, &announcement);
        XFlush(m_display);
        return true;
    }

    // Replaces the published settings, as a manager does when one changes.
    void publish(const XSettingsBytes& settings)
    {
        const QByteArray bytes = settings.bytes();
        const Atom type = XInternAtom(m_display, "_XSETTINGS_SETTINGS", False);
        XChangeProperty(m_display, m_window, type, type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(bytes.constData()), int(bytes.size()));
        XFlush(m_display);
    }

    void stop()
    {
        if (!m_window)
            return;
        XDestroyWindow(m_display, m_window);
        XFlush(m_display);
        m_window = 0;
    }

    // The settings a desktop with its animation switch in `on` publishes.
    static XSettingsBytes animations(bool on, quint32 serial = 1)
    {
        XSettingsBytes settings(false, serial);
        settings.string("Net/ThemeName", "Adwaita").integer("Gtk/EnableAnimations", on ? 1 : 0);
        return settings;
    }

private:
    Atom selectionAtom() const
    {
        const QByteArray name = "_XSETTINGS_S" + QByteArray::number(DefaultScreen(m_display));
        return XInternAtom(m_display, name.constData(), False);
    }

    Display* m_display;
    Window m_window = 0;
};
