#include "platform/linux/XInputActivity.h"

#include "core/queue/MainQueue.h"
#include "core/shared/SharedInstances.h"
#include "core/shared/SharedSlot.h"
#include "platform/KeyPositions.h"
#include "platform/SyntheticKeyboard.h"
#include "platform/linux/X11ServerTime.h"

#include <QSet>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

namespace {
quint64 uptimeNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return quint64(ts.tv_sec) * 1000000000ull + quint64(ts.tv_nsec);
}

bool isModifier(KeySym sym)
{
    return (sym >= XK_Shift_L && sym <= XK_Hyper_R) || sym == XK_ISO_Level3_Shift || sym == XK_Mode_switch;
}

QSet<int> xtestDevices(Display* display)
{
    QSet<int> ids;
    int count = 0;
    XIDeviceInfo* devices = XIQueryDevice(display, XIAllDevices, &count);
    for (int i = 0; i < count; ++i) {
        if (QByteArray(devices[i].name).contains("XTEST"))
            ids.insert(devices[i].deviceid);
    }
    XIFreeDeviceInfo(devices);
    return ids;
}
}

XInputActivity::XInputActivity()
{
    if (pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) == 0) {
        m_running = true;
        m_thread = std::thread([this] { run(); });
    }
}

XInputActivity::~XInputActivity()
{
    if (m_thread.joinable()) {
        const char stop = 1;
        (void)::write(m_wake[1], &stop, 1);
        m_thread.join();
    }
    for (int fd : m_wake) {
        if (fd >= 0)
            ::close(fd);
    }
}

InputActivity::Counters XInputActivity::counters()
{
    QMutexLocker lock(&m_mutex);
    return m_counters;
}

std::optional<std::function<void()>> XInputActivity::watch(Handler handler)
{
    QMutexLocker lock(&m_mutex);
    if (!m_running)
        return std::nullopt;
    const int id = ++m_nextHandler;
    m_handlers.insert(id, std::move(handler));
    return std::function<void()>([this, id] {
        QMutexLocker inner(&m_mutex);
        m_handlers.remove(id);
    });
}

void XInputActivity::deliver(const InputEvent& event)
{
    QList<Handler> handlers;
    {
        QMutexLocker lock(&m_mutex);
        if (!event.marker)
            ++m_counters[event.type];
        handlers = m_handlers.values();
    }
    for (auto& handler : handlers)
        MainQueue::async([handler, event] { handler(event); });
}

void XInputActivity::run()
{
    Display* display = XOpenDisplay(nullptr);
    int opcode = 0, event = 0, error = 0;
    if (!display || !XQueryExtension(display, "XInputExtension", &opcode, &event, &error)) {
        QMutexLocker lock(&m_mutex);
        m_running = false;
        if (display)
            XCloseDisplay(display);
        return;
    }
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawKeyPress);
    XISetMask(bits, XI_RawKeyRelease);
    XISetMask(bits, XI_RawButtonPress);
    XISetMask(bits, XI_RawButtonRelease);
    XISetMask(bits, XI_RawMotion);
    XIEventMask mask{XIAllDevices, int(sizeof(bits)), bits};
    XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
    XFlush(display);
    const QSet<int> ours = xtestDevices(display);
    QSet<int> buttonsDown;
    X11ServerTime serverTime;
    // Modifier positions held, per device, so that one keyboard's release
    // does not clear a key another still holds.
    QHash<int, QSet<quint16>> modifiersDown;
    const auto heldFlags = [&] {
        quint64 flags = 0;
        for (const auto& held : std::as_const(modifiersDown)) {
            for (const quint16 code : held)
                flags |= KeyPositions::modifierFlag(code);
        }
        return flags;
    };

    pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {m_wake[0], POLLIN, 0}};
    for (;;) {
        if (!XPending(display)) {
            if (poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN))
                break;
            if (!XPending(display))
                continue;
        }
        XEvent xevent;
        XNextEvent(display, &xevent);
        if (xevent.xcookie.type != GenericEvent || xevent.xcookie.extension != opcode
            || !XGetEventData(display, &xevent.xcookie))
            continue;
        const auto* raw = static_cast<const XIRawEvent*>(xevent.xcookie.data);
        InputEvent input;
        input.timestamp = serverTime.toUptimeNs(quint32(raw->time), uptimeNs());
        input.keyCode = 0;
        input.sourceDevice = raw->sourceid;
        if (ours.contains(raw->sourceid))
            input.marker = SyntheticKeyboard::syntheticMarker;
        bool report = true;
        switch (xevent.xcookie.evtype) {
        case XI_RawKeyPress:
        case XI_RawKeyRelease: {
            const bool press = xevent.xcookie.evtype == XI_RawKeyPress;
            const KeySym sym = XkbKeycodeToKeysym(display, KeyCode(raw->detail), 0, 0);
            const quint16 code = KeyPositions::fromX11(quint32(raw->detail));
            input.keyCode = code;
            input.type = isModifier(sym) ? InputEvent::flagsChanged : (press ? InputEvent::keyDown : InputEvent::keyUp);
            input.isRepeat = press && (raw->flags & XIKeyRepeat);
            if (KeyPositions::modifierFlag(code) != 0 && !input.marker) {
                if (press)
                    modifiersDown[raw->sourceid].insert(code);
                else
                    modifiersDown[raw->sourceid].remove(code);
            }
            break;
        }
        case XI_RawButtonPress:
        case XI_RawButtonRelease: {
            const bool press = xevent.xcookie.evtype == XI_RawButtonPress;
            if (raw->detail >= 4 && raw->detail <= 7) {
                report = press;
                input.type = InputEvent::scrollWheel;
                break;
            }
            if (press)
                buttonsDown.insert(raw->detail);
            else
                buttonsDown.remove(raw->detail);
            if (raw->detail == 1)
                input.type = press ? InputEvent::leftMouseDown : InputEvent::leftMouseUp;
            else if (raw->detail == 3)
                input.type = press ? InputEvent::rightMouseDown : InputEvent::rightMouseUp;
            else
                input.type = press ? InputEvent::otherMouseDown : InputEvent::otherMouseUp;
            break;
        }
        case XI_RawMotion:
            // Only a drag counts; a moving pointer is not an edit.
            report = !buttonsDown.isEmpty();
            input.type = buttonsDown.contains(1) ? InputEvent::leftMouseDragged
                : buttonsDown.contains(3)        ? InputEvent::rightMouseDragged
                                                 : InputEvent::otherMouseDragged;
            break;
        default:
            report = false;
        }
        XFreeEventData(display, &xevent.xcookie);
        if (input.type == InputEvent::keyDown || input.type == InputEvent::keyUp
            || input.type == InputEvent::flagsChanged)
            input.modifierFlags = heldFlags();
        if (report)
            deliver(input);
    }
    XCloseDisplay(display);
    QMutexLocker lock(&m_mutex);
    m_running = false;
}

namespace {
SharedSlot<XInputActivity>& inputSlot()
{
    static SharedSlot<XInputActivity> slot;
    return slot;
}
}

InputActivity& InputActivity::shared()
{
    SharedInstances::registerReset(&InputActivity::resetForTests);
    return inputSlot().get([] {
        auto activity = std::make_unique<XInputActivity>();
        SharedInstances::endWithApplication(&InputActivity::resetForTests);
        return activity;
    });
}

void InputActivity::resetForTests()
{
    const auto instance = inputSlot().take();
}
