#include "platform/linux/X11KeyboardTap.h"

#include "core/queue/MainQueue.h"
#include "platform/linux/X11KeyTable.h"
#include "platform/linux/X11SyntheticKeys.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QWaitCondition>
#include <array>
#include <atomic>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

namespace {

// How long a pressed key waits for the handler's answer before it passes.
constexpr int answerDeadlineMs = 200;
constexpr quint64 keptAnswers = 64;
// How long the owner waits for its grabs to be in place.
constexpr int grabDeadlineMs = 500;

std::chrono::nanoseconds uptime()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}

int ignoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

// One grab: an X key with an X modifier mask (AnyModifier included).
using Grab = QPair<int, unsigned int>;

QSet<Grab> grabsFor(Display* display, const QList<KeyboardChord>& keys)
{
    // Caps Lock and Num Lock must not stop a chord from being taken.
    static constexpr std::array<unsigned int, 4> lockVariants{0, LockMask, Mod2Mask, LockMask | Mod2Mask};
    QSet<Grab> grabs;
    for (const KeyboardChord& key : keys) {
        for (const int code : X11KeyTable::xKeyCodes(display, key.keyCode)) {
            if (!key.modifiers) {
                grabs.insert({code, AnyModifier});
                continue;
            }
            const unsigned int mask = X11KeyTable::xModifierMask(*key.modifiers);
            for (const unsigned int lock : lockVariants)
                grabs.insert({code, mask | lock});
        }
    }
    return grabs;
}

}

struct X11KeyboardTap::Shared {
    Display* display = nullptr; // used on the tap's thread only, until it ends
    int xiOpcode = 0;
    Window marker = 0;
    GlobalKeyboard::Handler handler;
    std::atomic<bool> valid{true};
    std::atomic<bool> enabled{false};
    std::atomic<bool> stopping{false};
    std::atomic<bool> connectionLost{false};
    int wake[2] = {-1, -1};

    QMutex mutex;
    QWaitCondition grabsApplied;
    QHash<quint64, bool> answers; // press id -> taken
    QList<KeyboardChord> wantedKeys;
    quint64 wantedVersion = 0;
    quint64 appliedVersion = 0;

    ~Shared()
    {
        for (int fd : wake) {
            if (fd >= 0)
                ::close(fd);
        }
    }

    void poke() const
    {
        const char byte = 1;
        (void)::write(wake[1], &byte, 1);
    }

    // Asks the tap's thread to bring its grabs in line and waits until the
    // server has them, so a key pressed after this is taken. The thread
    // answers even while it waits for an answer of ours.
    void requestGrabs(QMutexLocker<QMutex>& lock)
    {
        const quint64 version = ++wantedVersion;
        poke();
        QDeadlineTimer deadline(grabDeadlineMs);
        while (appliedVersion < version && valid && !stopping) {
            if (!grabsApplied.wait(&mutex, deadline))
                break;
        }
        Q_UNUSED(lock);
    }
};

namespace {

using Shared = X11KeyboardTap::Shared;

void onConnectionLost(Display*, void* data)
{
    static_cast<Shared*>(data)->connectionLost = true;
}

// Xlib's fatal-error handler is one for the whole process, and the toolkit's
// (or Xlib's own) ends the process. A tap's connection that breaks is
// reported and replaced instead; other connections keep their handler.
QMutex tapDisplaysMutex;
QSet<Display*> tapDisplays;
XIOErrorHandler otherDisplaysHandler = nullptr;

int onFatalError(Display* display)
{
    {
        QMutexLocker lock(&tapDisplaysMutex);
        if (tapDisplays.contains(display))
            return 0;
    }
    return otherDisplaysHandler ? otherDisplaysHandler(display) : 0;
}

void watchTapDisplay(Display* display, Shared* shared)
{
    QMutexLocker lock(&tapDisplaysMutex);
    const XIOErrorHandler current = XSetIOErrorHandler(&onFatalError);
    if (current != &onFatalError)
        otherDisplaysHandler = current;
    tapDisplays.insert(display);
    XSetIOErrorExitHandler(display, &onConnectionLost, shared);
}

void closeDisplay(Display* display)
{
    if (!display)
        return;
    XCloseDisplay(display);
    QMutexLocker lock(&tapDisplaysMutex);
    tapDisplays.remove(display);
}

// What the tap's thread keeps: the keymap's view of each X key, which keys
// are down, the modifiers held and the grabs in force.
class TapThread {
public:
    explicit TapThread(std::shared_ptr<Shared> shared)
        : m_shared(std::move(shared))
        , m_display(m_shared->display)
    {
        readKeymap();
    }

    void run()
    {
        pollfd fds[2] = {{ConnectionNumber(m_display), POLLIN, 0}, {m_shared->wake[0], POLLIN, 0}};
        while (!m_shared->stopping && !m_shared->connectionLost) {
            applyWantedKeys();
            while (!m_shared->connectionLost && XPending(m_display)) {
                XEvent event;
                XNextEvent(m_display, &event);
                dispatch(event);
            }
            if (m_shared->connectionLost || m_shared->stopping)
                break;
            XFlush(m_display);
            if (poll(fds, 2, -1) < 0 && errno != EINTR)
                break;
            drainWake();
        }
        if (m_shared->connectionLost) {
            {
                QMutexLocker lock(&m_shared->mutex);
                m_shared->valid = false;
                m_shared->grabsApplied.wakeAll();
            }
            // Xlib leaves a broken connection locked by the thread that found
            // the break: only this thread can close it.
            closeDisplay(m_shared->display);
            m_shared->display = nullptr;
            const std::shared_ptr<Shared> shared = m_shared;
            MainQueue::async([shared] {
                if (!shared->stopping && shared->handler)
                    shared->handler(KeyboardEvent{KeyboardEvent::tapDisabledByTimeout});
            });
        }
    }

private:
    struct LastPress {
        quint64 id = 0;
        bool synthetic = false;
    };

    void readKeymap()
    {
        int minCode = 0;
        int maxCode = 0;
        XDisplayKeycodes(m_display, &minCode, &maxCode);
        for (int code = 0; code < 256; ++code) {
            const KeySym sym
                = code >= minCode && code <= maxCode ? XkbKeycodeToKeysym(m_display, KeyCode(code), 0, 0) : NoSymbol;
            m_keys[code] = X11KeyTable::productKey(code, sym);
        }
    }

    void applyWantedKeys()
    {
        QMutexLocker lock(&m_shared->mutex);
        if (m_shared->appliedVersion == m_shared->wantedVersion)
            return;
        const QSet<Grab> next = m_shared->enabled ? grabsFor(m_display, m_shared->wantedKeys) : QSet<Grab>();
        const Window root = DefaultRootWindow(m_display);
        for (const Grab& grab : m_grabs - next)
            XUngrabKey(m_display, grab.first, grab.second, root);
        for (const Grab& grab : next - m_grabs)
            XGrabKey(m_display, grab.first, grab.second, root, False, GrabModeAsync, GrabModeSync);
        m_grabs = next;
        XSync(m_display, False);
        m_shared->appliedVersion = m_shared->wantedVersion;
        m_shared->grabsApplied.wakeAll();
    }

    void drainWake()
    {
        char buffer[64];
        while (::read(m_shared->wake[0], buffer, sizeof buffer) > 0) { }
    }

    void dispatch(XEvent& event)
    {
        if (event.type == MappingNotify) {
            XRefreshKeyboardMapping(&event.xmapping);
            readKeymap();
            return;
        }
        if (event.type == KeyPress) {
            decideGrabbedPress(event.xkey);
            return;
        }
        if (event.xcookie.type != GenericEvent || event.xcookie.extension != m_shared->xiOpcode
            || !XGetEventData(m_display, &event.xcookie))
            return;
        const auto* raw = static_cast<const XIRawEvent*>(event.xcookie.data);
        // Each physical event once: the copy of the device that made it.
        const int evtype = raw->deviceid == raw->sourceid ? event.xcookie.evtype : 0;
        switch (evtype) {
        case XI_RawKeyPress:
        case XI_RawKeyRelease:
            observeKey(*raw, event.xcookie.evtype == XI_RawKeyPress);
            break;
        case XI_RawButtonPress:
            observeButton(raw->detail);
            break;
        default:
            break;
        }
        XFreeEventData(m_display, &event.xcookie);
    }

    void observeKey(const XIRawEvent& raw, bool press)
    {
        const int code = raw.detail;
        if (code < 0 || code > 255)
            return;
        const X11KeyTable::ProductKey& key = m_keys[code];
        const bool synthetic = m_xtestDevices.contains(raw.sourceid) && X11SyntheticKeys::claim(code);
        KeyboardEvent event;
        event.keyCode = key.code;
        event.timestamp = uptime();
        event.synthetic = synthetic;
        if (press) {
            event.isRepeat = m_down.contains(code) || (raw.flags & XIKeyRepeat);
            m_down.insert(code);
        } else {
            m_down.remove(code);
        }
        if (key.isModifier) {
            // Our own keystrokes leave the user's modifiers alone.
            if (!synthetic)
                trackModifier(code, key, press);
            event.type = InputEvent::flagsChanged;
        } else {
            event.type = press ? InputEvent::keyDown : InputEvent::keyUp;
        }
        event.flags = flags();
        quint64 id = 0;
        if (press) {
            id = ++m_lastId;
            m_lastPress[code] = {id, synthetic};
        }
        post(event, id);
    }

    void trackModifier(int code, const X11KeyTable::ProductKey& key, bool press)
    {
        if (key.isLock) {
            if (press)
                m_capsLock = !m_capsLock;
            return;
        }
        if (press)
            m_modifiers.insert(code, key.flagBits);
        else
            m_modifiers.remove(code);
    }

    quint64 flags() const
    {
        quint64 word = m_capsLock ? 0x10000 : 0;
        for (const quint64 bits : m_modifiers)
            word |= bits;
        return word;
    }

    void observeButton(int button)
    {
        KeyboardEvent event;
        event.timestamp = uptime();
        event.flags = flags();
        if (button == 1)
            event.type = InputEvent::leftMouseDown;
        else if (button == 3)
            event.type = InputEvent::rightMouseDown;
        else if (button >= 4 && button <= 7)
            event.type = InputEvent::scrollWheel;
        else
            event.type = InputEvent::otherMouseDown;
        post(event, 0);
    }

    // Hands an event to the handler on the main thread; for a press, its
    // answer comes back under `id`.
    void post(const KeyboardEvent& event, quint64 id)
    {
        const std::shared_ptr<Shared> shared = m_shared;
        MainQueue::async([shared, event, id] {
            bool taken = false;
            if (shared->valid && shared->enabled && !shared->stopping && shared->handler)
                taken = shared->handler(event);
            if (id == 0)
                return;
            {
                QMutexLocker lock(&shared->mutex);
                // Presses nobody grabbed are never asked for: keep only the last few.
                shared->answers.removeIf([id](auto it) { return it.key() + keptAnswers < id; });
                shared->answers.insert(id, taken);
            }
            shared->poke();
        });
    }

    // A grabbed key went down and the server holds the keyboard: take the
    // press or give it back, as the handler answered for it.
    void decideGrabbedPress(const XKeyEvent& press)
    {
        const LastPress last = m_lastPress.value(int(press.keycode));
        const bool taken = last.id != 0 && !last.synthetic && awaitAnswer(last.id);
        XAllowEvents(m_display, taken ? AsyncKeyboard : ReplayKeyboard, press.time);
        if (taken)
            XUngrabKeyboard(m_display, press.time);
        XFlush(m_display);
    }

    bool awaitAnswer(quint64 id)
    {
        timespec start{};
        clock_gettime(CLOCK_MONOTONIC, &start);
        for (;;) {
            {
                QMutexLocker lock(&m_shared->mutex);
                // Answers for presses nobody grabbed are not waited for.
                m_shared->answers.removeIf([id](auto it) { return it.key() < id; });
                const auto it = m_shared->answers.constFind(id);
                if (it != m_shared->answers.constEnd()) {
                    const bool taken = *it;
                    m_shared->answers.erase(it);
                    return taken;
                }
            }
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            const long elapsedMs = (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
            if (elapsedMs >= answerDeadlineMs || m_shared->stopping)
                return false;
            pollfd wake{m_shared->wake[0], POLLIN, 0};
            poll(&wake, 1, int(answerDeadlineMs - elapsedMs));
            drainWake();
            applyWantedKeys();
        }
    }

public:
    QSet<int> m_xtestDevices;

private:
    std::shared_ptr<Shared> m_shared;
    Display* m_display;
    std::array<X11KeyTable::ProductKey, 256> m_keys{};
    QSet<int> m_down;
    QHash<int, quint64> m_modifiers;
    bool m_capsLock = false;
    QSet<Grab> m_grabs;
    QHash<int, LastPress> m_lastPress;
    quint64 m_lastId = 0;
};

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

std::unique_ptr<X11KeyboardTap> X11KeyboardTap::open(GlobalKeyboard::Handler handler)
{
    static const bool initialised = [] {
        XInitThreads();
        XSetErrorHandler(&ignoreErrors);
        return true;
    }();
    Q_UNUSED(initialised);
    const QByteArray name = qgetenv("DISPLAY");
    if (name.isEmpty())
        return nullptr;
    Display* display = XOpenDisplay(name.constData());
    if (!display)
        return nullptr;
    int opcode = 0, event = 0, error = 0;
    int major = 2, minor = 2;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error)
        || XIQueryVersion(display, &major, &minor) != Success) {
        XCloseDisplay(display);
        return nullptr;
    }
    auto shared = std::make_shared<Shared>();
    if (pipe2(shared->wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        XCloseDisplay(display);
        return nullptr;
    }
    shared->display = display;
    shared->xiOpcode = opcode;
    shared->handler = std::move(handler);
    watchTapDisplay(display, shared.get());

    const Window root = DefaultRootWindow(display);
    XSetWindowAttributes attributes{};
    shared->marker = XCreateWindow(display, root, -1, -1, 1, 1, 0, 0, InputOnly, CopyFromParent, 0, &attributes);
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawKeyPress);
    XISetMask(bits, XI_RawKeyRelease);
    XISetMask(bits, XI_RawButtonPress);
    XIEventMask mask{XIAllDevices, int(sizeof(bits)), bits};
    XISelectEvents(display, root, &mask, 1);
    XSync(display, False);

    auto tap = std::unique_ptr<X11KeyboardTap>(new X11KeyboardTap(shared));
    auto thread = std::make_unique<TapThread>(shared);
    thread->m_xtestDevices = xtestDevices(display);
    tap->m_thread = std::thread([thread = std::move(thread)] { thread->run(); });
    return tap;
}

X11KeyboardTap::X11KeyboardTap(std::shared_ptr<Shared> shared)
    : m_shared(std::move(shared))
{
}

X11KeyboardTap::~X11KeyboardTap()
{
    invalidate();
}

bool X11KeyboardTap::isValid() const
{
    return m_shared->valid;
}

bool X11KeyboardTap::isEnabled() const
{
    return m_shared->valid && m_shared->enabled;
}

void X11KeyboardTap::enable()
{
    if (!m_shared->valid || m_shared->enabled)
        return;
    QMutexLocker lock(&m_shared->mutex);
    m_shared->enabled = true;
    m_shared->requestGrabs(lock);
}

void X11KeyboardTap::invalidate()
{
    if (m_shared->stopping.exchange(true))
        return;
    m_shared->valid = false;
    m_shared->enabled = false;
    m_shared->poke();
    if (m_thread.joinable())
        m_thread.join();
    // Closing the connection ends every grab it holds.
    closeDisplay(m_shared->display);
    m_shared->display = nullptr;
}

void X11KeyboardTap::setTakenKeys(const QList<KeyboardChord>& keys)
{
    QMutexLocker lock(&m_shared->mutex);
    if (m_shared->wantedKeys == keys)
        return;
    m_shared->wantedKeys = keys;
    if (m_shared->enabled)
        m_shared->requestGrabs(lock);
}

unsigned long X11KeyboardTap::connectionResource() const
{
    return m_shared->marker;
}
