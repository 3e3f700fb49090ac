// The built executable started as the tray application on the private
// desktop: it reaches idle, and a quit request ends it cleanly and at once.
#include "support/ChildEnvironment.h"
#include "support/EventLoopPump.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

bool desktopAvailable()
{
    return !qEnvironmentVariableIsEmpty("VORLENTIC_TEST_DISPLAY");
}

struct AppProcess {
    QTemporaryDir home;
    QProcess process;

    QString log() const
    {
        QFile file(home.filePath(u"XDG_STATE_HOME/Vorlentic/vorlentic.log"_s));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll());
    }

    void start(const QStringList& arguments)
    {
        QProcessEnvironment environment = childEnvironment();
        for (const char* variable : {"XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
            environment.insert(QString::fromLatin1(variable), home.filePath(QString::fromLatin1(variable)));
        environment.insert(u"DISPLAY"_s, qEnvironmentVariable("VORLENTIC_TEST_DISPLAY"));
        environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(VORLENTIC_EXECUTABLE), arguments);
        ASSERT_TRUE(process.waitForStarted(10000));
    }
};

}

TEST(ApplicationLaunchTest, TheTrayAppReachesIdleAndQuitsCleanly)
{
    if (!desktopAvailable()) {
        if (qEnvironmentVariable("VORLENTIC_TEST_DESKTOP") == u"1"_s)
            FAIL() << "scripts/test started no private display";
        GTEST_SKIP() << "needs the private desktop scripts/test starts";
    }
    AppProcess app;
    const auto started = std::chrono::steady_clock::now();
    app.start({u"--show"_s, u"none"_s});
    ASSERT_TRUE(pumpUntil([&] { return app.log().contains(u"Start-up finished in"_s); }, 30s))
        << "never idle; log:\n"
        << app.log().toStdString() << "\nstderr:\n"
        << app.process.readAllStandardError().toStdString();
    const auto idle = std::chrono::steady_clock::now();
    std::cout << "[ FIGURE   ] process start to idle tray: "
              << std::chrono::duration_cast<std::chrono::milliseconds>(idle - started).count() << " ms\n";

    const QString log = app.log();
    EXPECT_TRUE(log.contains(u"[INFO] Vorlentic 0.1.0 starting (pid "_s));
    // The private desktop has no status area: the app runs on and says so once.
    EXPECT_EQ(log.count(u"running without a status item"_s), 1);
    EXPECT_EQ(app.process.state(), QProcess::Running);

    ::kill(qint64(app.process.processId()), SIGTERM);
    const auto asked = std::chrono::steady_clock::now();
    ASSERT_TRUE(pumpUntil([&] { return app.process.state() == QProcess::NotRunning; }, 20s));
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 5s);
    EXPECT_EQ(app.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.process.exitCode(), 0);
    EXPECT_TRUE(app.process.readAllStandardOutput().isEmpty());
    EXPECT_TRUE(app.log().contains(u"[INFO] Vorlentic quitting"_s));
}

TEST(ApplicationLaunchTest, WithoutADisplayTheAppSaysWhatIsMissing)
{
    QTemporaryDir home;
    QProcessEnvironment environment = childEnvironment();
    for (const char* variable : {"XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        environment.insert(QString::fromLatin1(variable), home.filePath(QString::fromLatin1(variable)));
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(variable));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VORLENTIC_EXECUTABLE), {});
    ASSERT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(process.readAllStandardError()).contains(u"needs a display"_s));
}
