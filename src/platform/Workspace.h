#pragma once
// The desktop's applications: which one is in front, which ones run, when
// one of them ends, and notices when
// another one comes to the front, another desktop is shown, the machine
// sleeps or wakes, or the session is locked or left.
#include "platform/RunningApplication.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Workspace : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~Workspace() override = default;

    // Absent when no application window is active or no display is there.
    virtual std::optional<RunningApplication> frontmostApplication() = 0;
    // The title of the frontmost application's active window; absent when unreadable.
    virtual std::optional<QString> frontmostWindowTitle() = 0;

    // Every application with a window on the desktop, one entry per process,
    // in the window manager's order.
    virtual std::vector<RunningApplication> runningApplications() = 0;
    // The running process as an application (with its window's identity when
    // it has a window); absent when no such process runs or it has ended.
    virtual std::optional<RunningApplication> runningApplication(qint32 processIdentifier) = 0;
    // Calls `onTerminated` once, on the calling thread's event loop, when the
    // process ends (at once when it is already gone); dropping the returned
    // object ends the watch.
    virtual std::unique_ptr<QObject> watchTermination(qint32 processIdentifier, std::function<void()> onTerminated) = 0;

    // The session's X display. Lives on the main thread.
    static Workspace& shared();
    static void resetForTests();

signals:
    // Another application came to the front (its process identifier).
    void applicationActivated(qint32 processIdentifier);
    // Another virtual desktop is shown.
    void desktopChanged();
    void willSleep();
    void didWake();
    // The user's session stopped being the active one (another user or
    // console took the seat).
    void sessionResigned();
    // The screen saver came on (the screens blank).
    void screenSaverActivated();
    void sessionLocked();
};
