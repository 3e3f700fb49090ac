#pragma once
// The workspace over EWMH: the active window's process, class and title, and
// /proc for the folder the application runs from and when it started; the
// running applications are the processes of the managed windows, and a
// process's end is watched through its process file descriptor. Activation and desktop
// notices come from PropertyNotify on the root window, read on the main
// thread; sleep, wake and the session's lock and activity from logind on the
// system bus; the screen saver from its interface on the session bus.
#include "platform/Workspace.h"

#include <memory>

class X11Display;
class QSocketNotifier;

class X11Workspace final : public Workspace {
    Q_OBJECT
public:
    X11Workspace();
    ~X11Workspace() override;

    std::optional<RunningApplication> frontmostApplication() override;
    std::optional<QString> frontmostWindowTitle() override;
    std::vector<RunningApplication> runningApplications() override;
    std::optional<RunningApplication> runningApplication(qint32 processIdentifier) override;
    std::unique_ptr<QObject> watchTermination(qint32 processIdentifier, std::function<void()> onTerminated) override;
    QString unavailableReason() const;

private slots:
    void prepareForSleep(bool sleeping);
    void screenSaverActiveChanged(bool active);
    void sessionPropertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList&);

private:
    struct ClientWindow {
        qint32 processIdentifier = 0;
        QString windowClass;
        QString instance;
    };
    // The managed windows' processes and classes, oldest window first.
    std::vector<ClientWindow> clientWindows();
    // A window's process as an application; absent when it no longer runs.
    static std::optional<RunningApplication> applicationOf(qint32 processIdentifier, const QString& windowClass,
                                                           const QString& windowInstance);
    void readNotices();
    void connectSessionNotices();

    std::unique_ptr<X11Display> m_queries;
    std::unique_ptr<X11Display> m_notices;
    QSocketNotifier* m_notifier = nullptr;
    std::optional<qint32> m_lastActive;
    QString m_sessionPath;
};
