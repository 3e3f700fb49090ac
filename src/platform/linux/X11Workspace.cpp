#include "platform/linux/X11Workspace.h"

#include "core/shared/SharedInstances.h"
#include "core/shared/SharedSlot.h"
#include "platform/ApplicationIdentity.h"
#include "platform/linux/X11Display.h"
#include "platform/linux/X11WindowProperties.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSocketNotifier>
#include <QThread>

#include <X11/Xlib.h>

X11Workspace::X11Workspace()
    : m_queries(std::make_unique<X11Display>())
{
    // Notices need an event loop: only the main thread's.
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread()) {
        m_notices = std::make_unique<X11Display>();
        if (Display* display = m_notices->display()) {
            XSelectInput(display, DefaultRootWindow(display), PropertyChangeMask);
            XFlush(display);
            m_notifier = new QSocketNotifier(ConnectionNumber(display), QSocketNotifier::Read, this);
            connect(m_notifier, &QSocketNotifier::activated, this, [this] { readNotices(); });
        }
    }
}

X11Workspace::~X11Workspace() = default;

QString X11Workspace::unavailableReason() const
{
    return m_queries->unavailableReason();
}

std::optional<RunningApplication> X11Workspace::frontmostApplication()
{
    QMutexLocker lock(&m_queries->mutex());
    Display* display = m_queries->display();
    if (!display)
        return std::nullopt;
    const auto window = X11WindowProperties::activeWindow(display);
    if (!window)
        return std::nullopt;
    const auto pid = X11WindowProperties::processOf(display, *window);
    if (!pid)
        return std::nullopt;
    const auto [instance, windowClass] = X11WindowProperties::classOf(display, *window);
    RunningApplication app;
    app.processIdentifier = *pid;
    app.bundleIdentifier = ApplicationIdentity::identify(windowClass, instance);
    if (!windowClass.isEmpty())
        app.localizedName = windowClass;
    const QFileInfo executable(QStringLiteral("/proc/%1/exe").arg(*pid));
    const QString target = executable.symLinkTarget();
    if (!target.isEmpty())
        app.bundlePath = QFileInfo(target).absolutePath();
    return app;
}

std::optional<QString> X11Workspace::frontmostWindowTitle()
{
    QMutexLocker lock(&m_queries->mutex());
    Display* display = m_queries->display();
    if (!display)
        return std::nullopt;
    const auto window = X11WindowProperties::activeWindow(display);
    if (!window)
        return std::nullopt;
    return X11WindowProperties::titleOf(display, *window);
}

void X11Workspace::readNotices()
{
    Display* display = m_notices->display();
    bool activeChanged = false;
    const Atom active = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == PropertyNotify && event.xproperty.atom == active)
            activeChanged = true;
    }
    if (!activeChanged)
        return;
    const auto front = frontmostApplication();
    const std::optional<qint32> pid = front ? std::optional(front->processIdentifier) : std::nullopt;
    if (pid && pid != m_lastActive)
        emit applicationActivated(*pid);
    m_lastActive = pid;
}

namespace {
SharedSlot<X11Workspace>& workspaceSlot()
{
    static SharedSlot<X11Workspace> slot;
    return slot;
}
}

Workspace& Workspace::shared()
{
    SharedInstances::registerReset(&Workspace::resetForTests);
    return workspaceSlot().get([] { return std::make_unique<X11Workspace>(); });
}

void Workspace::resetForTests()
{
    const auto workspace = workspaceSlot().take();
}
