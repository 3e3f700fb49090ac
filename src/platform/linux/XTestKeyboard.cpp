#include "platform/linux/XTestKeyboard.h"

#include "core/shared/SharedInstances.h"
#include "core/shared/SharedSlot.h"
#include "platform/linux/X11Display.h"
#include "platform/linux/X11SyntheticKeys.h"
#include "platform/linux/X11WindowProperties.h"

#include <QElapsedTimer>
#include <QMutexLocker>
#include <QThread>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {
// How long the user's own keys may stay down before the paste gives up:
// a chord posted over held keys would become a different shortcut.
constexpr qint64 keysUpDeadlineMs = 500;

bool anyKeyDown(Display* display)
{
    char keys[32];
    XQueryKeymap(display, keys);
    for (char byte : keys) {
        if (byte)
            return true;
    }
    return false;
}

// The key that types "v" in the keyboard's current group.
KeyCode keyForV(Display* display)
{
    XkbStateRec state{};
    XkbGetState(display, XkbUseCoreKbd, &state);
    int minCode = 0;
    int maxCode = 0;
    XDisplayKeycodes(display, &minCode, &maxCode);
    for (int code = minCode; code <= maxCode; ++code) {
        if (XkbKeycodeToKeysym(display, KeyCode(code), state.group, 0) == XK_v)
            return KeyCode(code);
    }
    return XKeysymToKeycode(display, XK_v);
}

void fail(QString* failure, const QString& reason)
{
    if (failure)
        *failure = reason;
}
}

XTestKeyboard::XTestKeyboard()
    : m_display(std::make_unique<X11Display>())
{
}

XTestKeyboard::~XTestKeyboard() = default;

bool XTestKeyboard::postPaste(std::optional<qint32> processIdentifier, QString* failure)
{
    QMutexLocker lock(&m_display->mutex());
    Display* display = m_display->display();
    if (!display) {
        fail(failure, m_display->unavailableReason());
        return false;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        fail(failure, QStringLiteral("the X server has no XTest extension"));
        return false;
    }
    QElapsedTimer waited;
    waited.start();
    while (anyKeyDown(display)) {
        if (waited.elapsed() > keysUpDeadlineMs) {
            fail(failure, QStringLiteral("the user's keys stayed down"));
            return false;
        }
        QThread::msleep(5);
    }
    const KeyCode v = keyForV(display);
    const KeyCode control = XKeysymToKeycode(display, XK_Control_L);
    if (!v || !control) {
        fail(failure, QStringLiteral("the keymap has no V or Control key"));
        return false;
    }
    if (processIdentifier) {
        const auto window = X11WindowProperties::activeWindow(display);
        const auto owner = window ? X11WindowProperties::processOf(display, *window) : std::nullopt;
        if (owner != processIdentifier) {
            fail(failure, QStringLiteral("another application came to the front"));
            return false;
        }
    }
    // The trigger-key tap lets these pass as ours.
    for (const KeyCode key : {control, v, v, control})
        X11SyntheticKeys::note(key);
    XTestFakeKeyEvent(display, control, True, CurrentTime);
    XTestFakeKeyEvent(display, v, True, CurrentTime);
    XTestFakeKeyEvent(display, v, False, CurrentTime);
    XTestFakeKeyEvent(display, control, False, CurrentTime);
    XSync(display, False);
    return true;
}

namespace {
SharedSlot<XTestKeyboard>& keyboardSlot()
{
    static SharedSlot<XTestKeyboard> slot;
    return slot;
}
}

SyntheticKeyboard& SyntheticKeyboard::shared()
{
    SharedInstances::registerReset(&SyntheticKeyboard::resetForTests);
    return keyboardSlot().get([] { return std::make_unique<XTestKeyboard>(); });
}

void SyntheticKeyboard::resetForTests()
{
    const auto instance = keyboardSlot().take();
}
