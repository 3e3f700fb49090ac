// Runs the built executable: what a user's shell sees.
#include "cli/LaunchGuard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

struct ProcessRun {
    int status = -1;
    QString out;
    QString err;
};

// Whatever a run writes (the log line of application mode) stays in a
// private folder, never in the user's own.
ProcessRun runVorlentic(const QStringList& arguments, const QString& executable = QStringLiteral(VORLENTIC_EXECUTABLE),
                        const QTemporaryDir& home = QTemporaryDir())
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        environment.insert(variable, home.filePath(variable));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(executable, arguments);
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

}

TEST(LaunchEndToEnd, UnknownOptionIsRefusedOnStandardErrorOnly)
{
    const ProcessRun run = runVorlentic({"--ui-test", "--bogus"});
    EXPECT_EQ(run.status, 64);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_EQ(run.err, LaunchGuard::refusalText("unknown option --bogus."));
}

TEST(LaunchEndToEnd, CommandWithoutRunnerIsNotHandled)
{
    const ProcessRun run = runVorlentic({"--selftest", "--only", "X"});
    EXPECT_EQ(run.status, 64);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_EQ(run.err, LaunchGuard::refusalText("--selftest is not handled by this build."));
}

TEST(LaunchEndToEnd, VersionAndHelpPrintToStandardOutput)
{
    const ProcessRun version = runVorlentic({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "Talvenora Quive 0.1.0\n");
    EXPECT_TRUE(version.err.isEmpty());

    const ProcessRun help = runVorlentic({"-h"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, LaunchGuard::usage() + "\n");
}

TEST(LaunchEndToEnd, ApplicationModeStartsWithoutCommandOutput)
{
    QTemporaryDir home;
    const ProcessRun run = runVorlentic({"--mock", "--show", "none", "-AppleLanguages", "(de)"},
                                        QStringLiteral(VORLENTIC_EXECUTABLE), home);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.contains("The menu-bar application is not part of this build yet.\n"));
    QFile log(home.filePath("XDG_STATE_HOME/Vorlentic/vorlentic.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains("[INFO] Vorlentic 0.1.0 starting (pid "));
}

TEST(LaunchEndToEnd, MarkerFileBesideTheExecutableMakesACommandsOnlyBuild)
{
    // A hard link keeps the executable's own path, so the marker is looked
    // up beside the link.
    const QFileInfo built(QStringLiteral(VORLENTIC_EXECUTABLE));
    QTemporaryDir dir(built.absolutePath() + "/scratch-XXXXXX");
    ASSERT_TRUE(dir.isValid());
    const QString executable = dir.filePath("Vorlentic");
    ASSERT_EQ(
        ::link(QFile::encodeName(built.absoluteFilePath()).constData(), QFile::encodeName(executable).constData()), 0);
    QFile marker(executable + ".scratch");
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();

    const ProcessRun app = runVorlentic({"--mock"}, executable);
    EXPECT_EQ(app.status, 70);
    EXPECT_TRUE(app.out.isEmpty());
    EXPECT_EQ(app.err, LaunchGuard::refusalText("scratch build: commands only. This build never starts the app."));

    const ProcessRun version = runVorlentic({"--version"}, executable);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "Talvenora Quive 0.1.0\n");
}

TEST(LaunchEndToEnd, PrintSystemPromptShowsThePromptOrSaysWhyNot)
{
    QTemporaryDir home;
    const ProcessRun full
        = runVorlentic({"--print-system-prompt", "--mode", "full"}, QStringLiteral(VORLENTIC_EXECUTABLE), home);
    EXPECT_EQ(full.status, 0);
    EXPECT_TRUE(full.out.startsWith("You are the editor inside a voice dictation app."));
    EXPECT_TRUE(full.out.endsWith("\n"));
    EXPECT_FALSE(full.out.contains("{{"));

    const ProcessRun light
        = runVorlentic({"--print-system-prompt", "--mode", "light"}, QStringLiteral(VORLENTIC_EXECUTABLE), home);
    EXPECT_EQ(light.status, 0);
    EXPECT_TRUE(light.out.contains("Clean the supplied speech transcript with minimal edits."));

    const ProcessRun verbatim
        = runVorlentic({"--print-system-prompt", "--mode", "verbatim"}, QStringLiteral(VORLENTIC_EXECUTABLE), home);
    EXPECT_EQ(verbatim.status, 1);
    EXPECT_TRUE(verbatim.out.isEmpty());
    EXPECT_EQ(verbatim.err, "Verbatim mode sends no prompt.\n");

    const ProcessRun missing = runVorlentic({"--print-system-prompt", "--prompt-file", home.filePath("none.txt")},
                                            QStringLiteral(VORLENTIC_EXECUTABLE), home);
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "Could not read " + home.filePath("none.txt") + ": No such file or directory\n");
}
