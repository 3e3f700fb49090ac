#pragma once
// The workspace over EWMH: the active window's process, class and title, and
// /proc for the folder the application runs from. Activation notices come
// from PropertyNotify on the root window, read on the main thread.
#include "platform/Workspace.h"

#include <memory>

class X11Display;
class QSocketNotifier;

class X11Workspace final : public Workspace {
public:
    X11Workspace();
    ~X11Workspace() override;

    std::optional<RunningApplication> frontmostApplication() override;
    std::optional<QString> frontmostWindowTitle() override;
    QString unavailableReason() const;

private:
    void readNotices();

    std::unique_ptr<X11Display> m_queries;
    std::unique_ptr<X11Display> m_notices;
    QSocketNotifier* m_notifier = nullptr;
    std::optional<qint32> m_lastActive;
};
