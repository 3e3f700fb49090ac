// Every test executable runs inside a QCoreApplication so that queues, timers
// and coroutines have an event loop on the main thread. After each test every
// shared instance is reset, so no test sees what an earlier one left behind.
// Executables built with VORLENTIC_TEST_GUI_APP get a QGuiApplication
// (clipboard, X11), and those built with VORLENTIC_TEST_WIDGETS_APP a
// QApplication (widgets): on the private display scripts/test starts when it
// names one, else off-screen, and never on the display or session bus of the
// person running them.
#include "core/shared/SharedInstances.h"
#include "support/ChildRoutine.h"

#include <QCoreApplication>
#include <QHash>
#include <QStringList>
#include <gtest/gtest.h>

#if defined(VORLENTIC_TEST_WIDGETS_APP)
#include <QApplication>
using TestApplication = QApplication;
#define VORLENTIC_TEST_DISPLAY_APP
#elif defined(VORLENTIC_TEST_GUI_APP)
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#define VORLENTIC_TEST_DISPLAY_APP
#endif

namespace {

class SharedInstanceReset : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { SharedInstances::resetAll(); }
};

QHash<QString, ChildRoutine::Routine>& routines()
{
    static QHash<QString, ChildRoutine::Routine> table;
    return table;
}

const char* const childFlag = "--child-routine";

}

namespace ChildRoutine {

bool add(const QString& name, Routine routine)
{
    routines().insert(name, std::move(routine));
    return true;
}

const Routine* find(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], childFlag) == 0) {
            const auto it = routines().constFind(QString::fromLocal8Bit(argv[i + 1]));
            return it == routines().constEnd() ? nullptr : &it.value();
        }
    }
    return nullptr;
}

QStringList arguments(const QString& name)
{
    return {QString::fromLatin1(childFlag), name};
}

}

int main(int argc, char** argv)
{
#ifdef VORLENTIC_TEST_DISPLAY_APP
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
    TestApplication app(argc, argv);
#else
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
#endif
    if (const ChildRoutine::Routine* routine = ChildRoutine::find(argc, argv))
        return (*routine)();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new SharedInstanceReset);
    return RUN_ALL_TESTS();
}
