#pragma once
// The environment for a child process a test starts: the test's own, but with
// no session bus. Every test of a run shares the private Secret Service on that
// bus, so a child reaching it would see keys other tests stored at the same
// time; without it the child's key store keeps to its own key file, in the
// folders the test gives it.
#include <QProcessEnvironment>

inline QProcessEnvironment childEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       QStringLiteral("unix:path=/nonexistent/vorlentic-test-bus"));
    return environment;
}
