#pragma once
// One private connection to the X server, opened on first use and shared by
// the callers of one seam under a lock (Xlib calls on one connection must not
// interleave). Headers of X11 stay in the .cpp files.
#include <QMutex>
#include <QString>

struct _XDisplay;

class X11Display {
public:
    X11Display();
    ~X11Display();

    // Null when no X server answers; `reason` then says why.
    _XDisplay* display() { return m_display; }
    const QString& unavailableReason() const { return m_reason; }
    QMutex& mutex() { return m_mutex; }

private:
    _XDisplay* m_display = nullptr;
    QString m_reason;
    QMutex m_mutex;
};
