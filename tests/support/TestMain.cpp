// Every test executable runs inside a QCoreApplication so that queues, timers
// and coroutines have an event loop on the main thread. Executables built
// with VORLENTIC_TEST_GUI_APP get a QGuiApplication (clipboard, X11): on the
// private display scripts/test starts when it names one, else off-screen,
// and never on the display or session bus of the person running them.
#include <QCoreApplication>
#include <gtest/gtest.h>

#ifdef VORLENTIC_TEST_GUI_APP
#include <QGuiApplication>
#endif

int main(int argc, char** argv)
{
#ifdef VORLENTIC_TEST_GUI_APP
    const QByteArray display = qgetenv("VORLENTIC_TEST_DISPLAY");
    if (display.isEmpty()) {
        qunsetenv("DISPLAY");
        qunsetenv("AT_SPI_BUS_ADDRESS");
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/vorlentic-test-bus");
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else {
        qputenv("DISPLAY", display);
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    QGuiApplication app(argc, argv);
#else
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
