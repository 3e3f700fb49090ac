// Runs the built executable: what a user's shell sees.
#include "cli/LaunchGuard.h"
#include "support/ChildEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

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
    QProcessEnvironment environment = childEnvironment();
    for (const char* variable : {"XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        environment.insert(QString::fromUtf8(variable), home.filePath(QString::fromUtf8(variable)));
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
    const ProcessRun run = runVorlentic({u"--ui-test"_s, u"--bogus"_s});
    EXPECT_EQ(run.status, 64);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_EQ(run.err, LaunchGuard::refusalText(u"unknown option --bogus."_s));
}

TEST(LaunchEndToEnd, CommandWithoutRunnerIsNotHandled)
{
    const ProcessRun run = runVorlentic({u"--selftest"_s, u"--only"_s, u"X"_s});
    EXPECT_EQ(run.status, 64);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_EQ(run.err, LaunchGuard::refusalText(u"--selftest is not handled by this build."_s));
}

TEST(LaunchEndToEnd, VersionAndHelpPrintToStandardOutput)
{
    const ProcessRun version = runVorlentic({u"--version"_s});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, u"Talvenora Quive 0.1.0\n"_s);
    EXPECT_TRUE(version.err.isEmpty());

    const ProcessRun help = runVorlentic({u"-h"_s});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, LaunchGuard::usage() + u"\n"_s);
}

TEST(LaunchEndToEnd, MarkerFileBesideTheExecutableMakesACommandsOnlyBuild)
{
    // A hard link keeps the executable's own path, so the marker is looked
    // up beside the link.
    const QFileInfo built(QStringLiteral(VORLENTIC_EXECUTABLE));
    QTemporaryDir dir(built.absolutePath() + u"/scratch-XXXXXX"_s);
    ASSERT_TRUE(dir.isValid());
    const QString executable = dir.filePath(u"Vorlentic"_s);
    ASSERT_EQ(
        ::link(QFile::encodeName(built.absoluteFilePath()).constData(), QFile::encodeName(executable).constData()), 0);
    QFile marker(executable + u".scratch"_s);
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();

    const ProcessRun app = runVorlentic({u"--mock"_s}, executable);
    EXPECT_EQ(app.status, 70);
    EXPECT_TRUE(app.out.isEmpty());
    EXPECT_EQ(app.err, LaunchGuard::refusalText(u"scratch build: commands only. This build never starts the app."_s));

    const ProcessRun version = runVorlentic({u"--version"_s}, executable);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, u"Talvenora Quive 0.1.0\n"_s);
}

TEST(LaunchEndToEnd, PrintSystemPromptShowsThePromptOrSaysWhyNot)
{
    QTemporaryDir home;
    const ProcessRun full = runVorlentic({u"--print-system-prompt"_s, u"--mode"_s, u"full"_s},
                                         QStringLiteral(VORLENTIC_EXECUTABLE), home);
    EXPECT_EQ(full.status, 0);
    EXPECT_TRUE(full.out.startsWith(u"You are the editor inside a voice dictation app."_s));
    EXPECT_TRUE(full.out.endsWith(u"\n"_s));
    EXPECT_FALSE(full.out.contains(u"{{"_s));

    const ProcessRun light = runVorlentic({u"--print-system-prompt"_s, u"--mode"_s, u"light"_s},
                                          QStringLiteral(VORLENTIC_EXECUTABLE), home);
    EXPECT_EQ(light.status, 0);
    EXPECT_TRUE(light.out.contains(u"Clean the supplied speech transcript with minimal edits."_s));

    const ProcessRun verbatim = runVorlentic({u"--print-system-prompt"_s, u"--mode"_s, u"verbatim"_s},
                                             QStringLiteral(VORLENTIC_EXECUTABLE), home);
    EXPECT_EQ(verbatim.status, 1);
    EXPECT_TRUE(verbatim.out.isEmpty());
    EXPECT_EQ(verbatim.err, u"Verbatim mode sends no prompt.\n"_s);

    const ProcessRun missing
        = runVorlentic({u"--print-system-prompt"_s, u"--prompt-file"_s, home.filePath(u"none.txt"_s)},
                       QStringLiteral(VORLENTIC_EXECUTABLE), home);
    EXPECT_EQ(missing.status, 64);
    EXPECT_EQ(missing.err, u"Could not read "_s + home.filePath(u"none.txt"_s) + u": No such file or directory\n"_s);
}

TEST(LaunchEndToEnd, AStartThatReadsNoAudioFileLoadsNoDecoders)
{
    // The dynamic loader names every library it loads on standard error.
    QProcessEnvironment environment = childEnvironment();
    environment.insert(u"LD_DEBUG"_s, u"libs"_s);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VORLENTIC_EXECUTABLE), {u"--version"_s});
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 0);
    const QString loaded = QString::fromUtf8(process.readAllStandardError());
    ASSERT_TRUE(loaded.contains(u"libQt6Core"_s)) << "the loader's trace is missing";
    EXPECT_FALSE(loaded.contains(u"libavformat"_s));
    EXPECT_FALSE(loaded.contains(u"libavcodec"_s));
}
