// A process that used a shared store must still end promptly when main()
// returns, with the change it made last on disk. Each case re-runs this test
// executable as a child that behaves like a command-line tool: it touches one
// shared store, says so on its standard output, and returns from main().
#include "core/store/JsonFileDefaults.h"
#include "product/Keychain.h"
#include "product/Settings.h"
#include "support/ChildEnvironment.h"
#include "support/ChildRoutine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

const QString account = QStringLiteral("openai");
const QString storedKey = QStringLiteral("sk-exit-test-4711");

void say(const QString& line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

[[maybe_unused]] const bool routinesAdded
    = ChildRoutine::add(QStringLiteral("settings-set"),
                        [] {
                            Settings::shared().setDictionaryText(QStringLiteral("Kubernetes"));
                            say(QStringLiteral("done"));
                            return 0;
                        })
    && ChildRoutine::add(QStringLiteral("keychain-set"),
                         [] {
                             say(Keychain::shared().set(account, storedKey) ? QStringLiteral("done")
                                                                            : QStringLiteral("refused"));
                             return 0;
                         })
    && ChildRoutine::add(QStringLiteral("keychain-get"), [] {
           say(Keychain::shared().get(account).value_or(QStringLiteral("absent")));
           return 0;
       });

struct ChildRun {
    QString firstLine;
    bool ended = false;
    qint64 exitMilliseconds = -1; // from its first line to its end
    int exitCode = -1;
};

// Runs the routine with the private folders in `root`; waits with generous
// bounds, so a hang fails the test instead of stalling the run.
ChildRun runChild(const QString& routine, const QString& root)
{
    QProcess child;
    QProcessEnvironment environment = childEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), root + QStringLiteral("/state"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), ChildRoutine::arguments(routine));
    ChildRun run;
    if (!child.waitForStarted(30000))
        return run;
    while (!child.canReadLine() && child.state() == QProcess::Running)
        child.waitForReadyRead(30000);
    run.firstLine = QString::fromUtf8(child.readLine()).trimmed();
    QElapsedTimer exit;
    exit.start();
    run.ended = child.waitForFinished(30000);
    run.exitMilliseconds = exit.elapsed();
    if (!run.ended) {
        child.kill();
        child.waitForFinished(5000);
        return run;
    }
    run.exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    return run;
}

TEST(SharedStoreExit, SettingsChangeIsOnDiskAndTheProcessEnds)
{
    QTemporaryDir root;
    const ChildRun run = runChild(QStringLiteral("settings-set"), root.path());
    EXPECT_EQ(run.firstLine, QStringLiteral("done"));
    ASSERT_TRUE(run.ended) << "the process hung after main() returned";
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_LT(run.exitMilliseconds, 1000);
    JsonFileDefaults written(root.path() + QStringLiteral("/config/Vorlentic/defaults.json"));
    EXPECT_EQ(written.string(QStringLiteral("dictionaryText")), QStringLiteral("Kubernetes"));
}

TEST(SharedStoreExit, StoredKeyOutlivesTheProcessAndTheProcessEnds)
{
    QTemporaryDir root;
    const ChildRun set = runChild(QStringLiteral("keychain-set"), root.path());
    EXPECT_EQ(set.firstLine, QStringLiteral("done"));
    ASSERT_TRUE(set.ended) << "the process hung after main() returned";
    EXPECT_EQ(set.exitCode, 0);
    EXPECT_LT(set.exitMilliseconds, 1000);

    const ChildRun get = runChild(QStringLiteral("keychain-get"), root.path());
    ASSERT_TRUE(get.ended);
    EXPECT_EQ(get.firstLine, storedKey);
    EXPECT_LT(get.exitMilliseconds, 1000);
}

}
