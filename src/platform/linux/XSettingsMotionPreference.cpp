#include "platform/linux/XSettingsMotionPreference.h"

#include "core/shared/SharedInstances.h"
#include "core/shared/SharedSlot.h"
#include "platform/linux/X11Display.h"
#include "platform/linux/XSettingsTable.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>

#include <X11/Xlib.h>

namespace {
// Larger than any settings property a manager writes (a few kilobytes).
constexpr long maxPropertyLongs = 1 << 16;
}

XSettingsMotionPreference::XSettingsMotionPreference()
{
    // Changes arrive through the event loop: only the main thread's.
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread())
        return;
    m_display = std::make_unique<X11Display>();
    Display* display = m_display->display();
    if (!display)
        return;
    const QByteArray selection = "_XSETTINGS_S" + QByteArray::number(DefaultScreen(display));
    m_selection = XInternAtom(display, selection.constData(), False);
    m_settingsAtom = XInternAtom(display, "_XSETTINGS_SETTINGS", False);
    m_managerAtom = XInternAtom(display, "MANAGER", False);
    // A manager announces itself to the root window's structure listeners.
    XSelectInput(display, DefaultRootWindow(display), StructureNotifyMask);
    attachToManager();
    readSettings();
    m_notifier = new QSocketNotifier(ConnectionNumber(display), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { readEvents(); });
}

XSettingsMotionPreference::~XSettingsMotionPreference() = default;

void XSettingsMotionPreference::attachToManager()
{
    Display* display = m_display->display();
    // Held so the manager cannot go away between finding its window and
    // watching it: a destroyed window would never report its end.
    XGrabServer(display);
    m_manager = XGetSelectionOwner(display, m_selection);
    if (m_manager != None)
        XSelectInput(display, m_manager, PropertyChangeMask | StructureNotifyMask);
    XUngrabServer(display);
    XFlush(display);
}

void XSettingsMotionPreference::readSettings()
{
    if (m_manager == None) {
        setReduced(false);
        return;
    }
    Display* display = m_display->display();
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, m_manager, m_settingsAtom, 0, maxPropertyLongs, False,
                                          m_settingsAtom, &type, &format, &count, &after, &data);
    std::optional<XSettingsTable> table;
    if (status == Success && data && type == m_settingsAtom && format == 8)
        table = XSettingsTable::parse(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(count)));
    if (data)
        XFree(data);
    const auto animations = table ? table->integer("Gtk/EnableAnimations") : std::nullopt;
    setReduced(animations == 0);
}

void XSettingsMotionPreference::readEvents()
{
    Display* display = m_display->display();
    bool managerChanged = false;
    bool settingsChanged = false;
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == ClientMessage && event.xclient.message_type == m_managerAtom
            && Atom(event.xclient.data.l[1]) == m_selection)
            managerChanged = true;
        else if (event.type == DestroyNotify && event.xdestroywindow.window == m_manager && m_manager != None)
            managerChanged = true;
        else if (event.type == PropertyNotify && event.xproperty.window == m_manager
                 && event.xproperty.atom == m_settingsAtom)
            settingsChanged = true;
    }
    if (managerChanged)
        attachToManager();
    if (managerChanged || settingsChanged)
        readSettings();
}

void XSettingsMotionPreference::setReduced(bool reduced)
{
    if (reduced == m_reduced)
        return;
    m_reduced = reduced;
    emit reducedChanged(reduced);
}

namespace {
SharedSlot<XSettingsMotionPreference>& preferenceSlot()
{
    static SharedSlot<XSettingsMotionPreference> slot;
    return slot;
}
}

MotionPreference& MotionPreference::shared()
{
    SharedInstances::registerReset(&MotionPreference::resetForTests);
    // Its socket notifier belongs to the main thread's event loop, so it ends
    // while the application object still exists.
    return *preferenceSlot().get([] { return std::make_shared<XSettingsMotionPreference>(); },
                                 &MotionPreference::resetForTests);
}

void MotionPreference::resetForTests()
{
    const auto preference = preferenceSlot().take();
}
