#pragma once
// The desktop's wish for less motion, as the application last heard it from
// the platform. A window that makes no choice of its own follows it
// (PortalEnvironment::reducesMotion), so the one switch reaches every window;
// a view whose motion never ends (a pulse) listens for changes.
#include <QObject>

class DesktopMotion : public QObject {
    Q_OBJECT
public:
    bool reduced() const { return m_reduced; }
    void setReduced(bool reduced);

    static DesktopMotion& shared();
    static void resetForTests();

signals:
    void reducedChanged(bool reduced);

private:
    bool m_reduced = false;
};
