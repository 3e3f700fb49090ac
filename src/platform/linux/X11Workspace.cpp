#include "platform/linux/X11Workspace.h"

#include "core/shared/SharedInstances.h"
#include "core/shared/SharedSlot.h"
#include "platform/ApplicationIdentity.h"
#include "platform/linux/ProcProcessInfo.h"
#include "platform/linux/ProcessExitWatch.h"
#include "platform/linux/X11Display.h"
#include "platform/linux/X11WindowProperties.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSocketNotifier>
#include <QThread>

#include <X11/Xlib.h>

#include <algorithm>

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
        connectSessionNotices();
    }
}

namespace {
const QString logindService = QStringLiteral("org.freedesktop.login1");
const QString logindManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString logindSession = QStringLiteral("org.freedesktop.login1.Session");
constexpr int sessionLookupTimeoutMs = 500;
}

void X11Workspace::connectSessionNotices()
{
    QDBusConnection system = QDBusConnection::systemBus();
    if (system.isConnected()) {
        system.connect(logindService, QStringLiteral("/org/freedesktop/login1"), logindManager,
                       QStringLiteral("PrepareForSleep"), this, SLOT(prepareForSleep(bool)));
        auto lookup = QDBusMessage::createMethodCall(logindService, QStringLiteral("/org/freedesktop/login1"),
                                                     logindManager, QStringLiteral("GetSessionByPID"));
        lookup.setArguments({quint32(QCoreApplication::applicationPid())});
        // Asked without waiting: the answer only adds the session's notices.
        auto* watcher = new QDBusPendingCallWatcher(system.asyncCall(lookup, sessionLookupTimeoutMs), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
            watcher->deleteLater();
            const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
            if (reply.isError())
                return;
            QDBusConnection bus = QDBusConnection::systemBus();
            m_sessionPath = reply.value().path();
            bus.connect(logindService, m_sessionPath, logindSession, QStringLiteral("Lock"), this,
                        SIGNAL(sessionLocked()));
            bus.connect(logindService, m_sessionPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                        QStringLiteral("PropertiesChanged"), this,
                        SLOT(sessionPropertiesChanged(QString, QVariantMap, QStringList)));
        });
    }
    QDBusConnection session = QDBusConnection::sessionBus();
    if (session.isConnected()) {
        // Any screen saver that speaks the shared interface, whoever owns it.
        for (const auto& [path, interface] :
             {std::pair{QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("org.freedesktop.ScreenSaver")},
              std::pair{QStringLiteral("/ScreenSaver"), QStringLiteral("org.freedesktop.ScreenSaver")},
              std::pair{QStringLiteral("/org/gnome/ScreenSaver"), QStringLiteral("org.gnome.ScreenSaver")}})
            session.connect(QString(), path, interface, QStringLiteral("ActiveChanged"), this,
                            SLOT(screenSaverActiveChanged(bool)));
    }
}

void X11Workspace::prepareForSleep(bool sleeping)
{
    if (sleeping)
        emit willSleep();
    else
        emit didWake();
}

void X11Workspace::screenSaverActiveChanged(bool active)
{
    if (active)
        emit screenSaverActivated();
}

void X11Workspace::sessionPropertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList&)
{
    if (interface != logindSession)
        return;
    const auto active = changed.constFind(QStringLiteral("Active"));
    if (active != changed.constEnd() && !active->toBool())
        emit sessionResigned();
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

std::optional<RunningApplication> X11Workspace::applicationOf(qint32 processIdentifier, const QString& windowClass,
                                                              const QString& windowInstance)
{
    const auto process = ProcProcessInfo::read(processIdentifier);
    if (!process || process->ended)
        return std::nullopt;
    RunningApplication app;
    app.processIdentifier = processIdentifier;
    // A process without a window is known by its executable's name.
    const QString executableName = QFileInfo(process->executable).fileName();
    app.bundleIdentifier = windowClass.isEmpty() && windowInstance.isEmpty()
        ? ApplicationIdentity::identify(QString(), executableName.isEmpty() ? process->command : executableName)
        : ApplicationIdentity::identify(windowClass, windowInstance);
    if (!windowClass.isEmpty())
        app.localizedName = windowClass;
    else if (!process->command.isEmpty())
        app.localizedName = process->command;
    if (!process->executable.isEmpty())
        app.bundlePath = QFileInfo(process->executable).absolutePath();
    if (process->launchDate.isValid())
        app.launchDate = process->launchDate;
    return app;
}

std::vector<X11Workspace::ClientWindow> X11Workspace::clientWindows()
{
    std::vector<ClientWindow> windows;
    QMutexLocker lock(&m_queries->mutex());
    Display* display = m_queries->display();
    if (!display)
        return windows;
    for (const unsigned long window : X11WindowProperties::clientWindows(display)) {
        const auto pid = X11WindowProperties::processOf(display, window);
        // Panels and the desktop are no applications a user would pick.
        if (!pid || X11WindowProperties::isDesktopFurniture(display, window))
            continue;
        const auto [instance, windowClass] = X11WindowProperties::classOf(display, window);
        windows.push_back({*pid, windowClass, instance});
    }
    return windows;
}

std::vector<RunningApplication> X11Workspace::runningApplications()
{
    std::vector<RunningApplication> apps;
    for (const ClientWindow& window : clientWindows()) {
        const bool listed = std::any_of(apps.begin(), apps.end(), [&](const RunningApplication& app) {
            return app.processIdentifier == window.processIdentifier;
        });
        if (listed)
            continue;
        if (auto app = applicationOf(window.processIdentifier, window.windowClass, window.instance))
            apps.push_back(std::move(*app));
    }
    return apps;
}

std::optional<RunningApplication> X11Workspace::runningApplication(qint32 processIdentifier)
{
    for (const ClientWindow& window : clientWindows()) {
        if (window.processIdentifier == processIdentifier)
            return applicationOf(processIdentifier, window.windowClass, window.instance);
    }
    return applicationOf(processIdentifier, QString(), QString());
}

std::unique_ptr<QObject> X11Workspace::watchTermination(qint32 processIdentifier, std::function<void()> onTerminated)
{
    return std::make_unique<ProcessExitWatch>(processIdentifier, std::move(onTerminated));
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
    bool desktop = false;
    const Atom active = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    const Atom currentDesktop = XInternAtom(display, "_NET_CURRENT_DESKTOP", False);
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == PropertyNotify && event.xproperty.atom == active)
            activeChanged = true;
        if (event.type == PropertyNotify && event.xproperty.atom == currentDesktop)
            desktop = true;
    }
    if (desktop)
        emit desktopChanged();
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
