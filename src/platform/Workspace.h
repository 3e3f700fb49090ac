#pragma once
// The desktop's applications: which one is in front, and notices when
// another one comes to the front, another desktop is shown, the machine
// sleeps or wakes, or the session is locked or left.
#include "platform/RunningApplication.h"

#include <QObject>
#include <optional>

class Workspace : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~Workspace() override = default;

    // Absent when no application window is active or no display is there.
    virtual std::optional<RunningApplication> frontmostApplication() = 0;
    // The title of the frontmost application's active window; absent when unreadable.
    virtual std::optional<QString> frontmostWindowTitle() = 0;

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
