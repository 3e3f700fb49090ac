#include "cli/LaunchGuard.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using LaunchGuard::Decision;

namespace {

const QString scratchMessage = "scratch build: commands only. This build never starts the app.";

Decision misplaced(const QString& argument)
{
    return Decision::refuse(64,
                            argument + " must be the first argument; put options such as -AppleLanguages after it.");
}

Decision unknown(const QString& argument)
{
    return Decision::refuse(64, "unknown option " + argument + ".");
}

Decision unknownFor(const QString& argument, const QString& command)
{
    return Decision::refuse(64, "unknown option " + argument + " for " + command + ".");
}

struct Case {
    const char* name;
    QStringList arguments; // after the executable
    Decision expected;
};

}

TEST(LaunchDecision, DecidesEveryArgumentListOfTheTable)
{
    const QList<Case> cases{
        {"no arguments", {}, Decision::app()},
        {"help", {"--help"}, Decision::runCommand("--help")},
        {"alias", {"-h"}, Decision::runCommand("--help")},
        {"command then launch option", {"--help", "--ui-test"}, Decision::runCommand("--help")},
        {"alias reported by its command", {"-h", "--only", "Suite"}, unknownFor("--only", "--help")},
        {"launch option alone", {"--ui-test"}, Decision::app()},
        {"command after launch option", {"--ui-test", "--selftest"}, misplaced("--selftest")},
        {"unknown double dash in app mode", {"--frobnicate"}, unknown("--frobnicate")},
        {"first bad one decides", {"--mock", "--nope", "--selftest"}, unknown("--nope")},
        {"single-dash system flag", {"-AppleLanguages", "(de)"}, Decision::app()},
        {"alias after a launch option is a word", {"--ui-test", "-h"}, Decision::app()},
        {"launch option value", {"--show", "history"}, Decision::app()},
        {"launch option values are not skipped", {"--show", "--help"}, misplaced("--help")},
        {"selftest options",
         {"--selftest", "--only", "A", "--repeat", "3", "--seed", "7", "--report", "r.json"},
         Decision::runCommand("--selftest")},
        {"option of another command", {"--selftest", "--realtime"}, unknownFor("--realtime", "--selftest")},
        {"launch option after command", {"--selftest", "--ui-test"}, Decision::runCommand("--selftest")},
        {"report belongs to cleanup-file",
         {"--cleanup-file", "t.txt", "--report", "r.json"},
         Decision::runCommand("--cleanup-file")},
        {"report does not belong to cleanup",
         {"--cleanup", "hello", "--report", "r.json"},
         unknownFor("--report", "--cleanup")},
        {"a command word is no option", {"--selftest", "--help"}, unknownFor("--help", "--selftest")},
        {"value consumed",
         {"--transcribe", "a.wav", "--inject-disconnect-after", "2"},
         Decision::runCommand("--transcribe")},
        {"value that looks like an option is checked",
         {"--cleanup-batch", "in", "out", "--concurrency", "--mode", "clean"},
         Decision::runCommand("--cleanup-batch")},
        {"value-like option still checked",
         {"--cleanup-batch", "in", "out", "--concurrency", "--bogus"},
         unknownFor("--bogus", "--cleanup-batch")},
        {"value swallows a double-dash-free word only",
         {"--selftest", "--only", "--nope"},
         unknownFor("--nope", "--selftest")},
        {"value at the end", {"--selftest", "--only"}, Decision::runCommand("--selftest")},
        {"launch option value consumed after command",
         {"--selftest", "--show", "x"},
         Decision::runCommand("--selftest")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList arguments = QStringList{"/usr/bin/vorlentic"} + c.arguments;
        EXPECT_EQ(LaunchGuard::decide(arguments, false), c.expected);
        // A scratch build runs commands and refuses the same lists; only the
        // application is replaced by the scratch refusal.
        const Decision scratch
            = c.expected.kind == Decision::Kind::app ? Decision::refuse(70, scratchMessage) : c.expected;
        EXPECT_EQ(LaunchGuard::decide(arguments, true), scratch);
    }
}

TEST(LaunchDecision, ExecutableElementIsIgnored)
{
    EXPECT_EQ(LaunchGuard::decide({"--selftest"}, false), Decision::app());
    EXPECT_EQ(LaunchGuard::decide({}, false), Decision::app());
}

TEST(LaunchDecision, ScratchMarkReadsTheBuildInformationThenTheMarkerFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString executable = dir.filePath("Vorlentic");
    EXPECT_TRUE(LaunchGuard::scratchMark({QJsonObject{{"VorlenticScratchBuild", true}}, executable}));
    EXPECT_FALSE(LaunchGuard::scratchMark({QJsonObject{{"VorlenticScratchBuild", false}}, executable}));
    // Only the Bool true counts.
    EXPECT_FALSE(LaunchGuard::scratchMark({QJsonObject{{"VorlenticScratchBuild", "true"}}, executable}));
    EXPECT_FALSE(LaunchGuard::scratchMark({QJsonObject{{"VorlenticScratchBuild", 1}}, executable}));

    QFile markerFile(executable + ".scratch");
    ASSERT_TRUE(markerFile.open(QIODevice::WriteOnly));
    markerFile.close();
    EXPECT_TRUE(LaunchGuard::scratchMark({QJsonObject{{"VorlenticScratchBuild", false}}, executable}));
    EXPECT_TRUE(LaunchGuard::scratchMark({QJsonObject{{"VorlenticScratchBuild", "yes"}}, executable}));
    EXPECT_FALSE(LaunchGuard::scratchMark({QJsonObject{}, QString()}));
}

TEST(LaunchDecision, CompiledBuildInformationIsNoScratchBuild)
{
    EXPECT_TRUE(AppBundle::shared().info.contains("CFBundleShortVersionString"));
    EXPECT_FALSE(AppBundle::shared().executablePath.isEmpty());
    EXPECT_FALSE(LaunchGuard::scratchMark());
}

TEST(LaunchDecision, RefusalTextIsErrorUsageAndMarker)
{
    const QString text = LaunchGuard::refusalText("unknown option --x.");
    EXPECT_TRUE(text.startsWith("error: unknown option --x. Nothing was started.\nusage: Vorlentic COMMAND"));
    EXPECT_TRUE(text.endsWith("(with --ui-test)\n[Vorlentic launch guard 1: unknown options exit 64]\n"));
    EXPECT_EQ(text.count('\n'), 1 + LaunchGuard::usage().count('\n') + 1 + 1);
}

class LaunchGuardExit : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
    const AppBundle plain{QJsonObject{}, QString()};
    const AppBundle scratch{QJsonObject{{"VorlenticScratchBuild", true}}, QString()};
};

TEST_F(LaunchGuardExit, CheckedRefusesOnStandardErrorWithTheStatus)
{
    EXPECT_EXIT(LaunchGuard::checked({"vorlentic", "--bogus"}, plain), ::testing::ExitedWithCode(64),
                "^error: unknown option --bogus\\. Nothing was started\\.\nusage: .*\\[Vorlentic launch guard 1: "
                "unknown options exit 64\\]\n$");
    EXPECT_EXIT(LaunchGuard::checked({"vorlentic", "--mock"}, scratch), ::testing::ExitedWithCode(70),
                "^error: scratch build: commands only\\. This build never starts the app\\. Nothing was started\\.");
}

TEST_F(LaunchGuardExit, CheckedReturnsAcceptedListsUnchanged)
{
    const QStringList app{"vorlentic", "--show", "home"};
    EXPECT_EQ(LaunchGuard::checked(app, plain), app);
    const QStringList command{"vorlentic", "-h"};
    EXPECT_EQ(LaunchGuard::checked(command, scratch), command);
}

TEST_F(LaunchGuardExit, ConfirmAppModeRefusesACommandNoRunnerHandled)
{
    EXPECT_EXIT(LaunchGuard::confirmAppMode({"vorlentic", "--selftest", "--ui-test"}, plain),
                ::testing::ExitedWithCode(64),
                "^error: --selftest is not handled by this build\\. Nothing was started\\.");
    EXPECT_EXIT(LaunchGuard::confirmAppMode({"vorlentic"}, scratch), ::testing::ExitedWithCode(70), "scratch build");
    LaunchGuard::confirmAppMode({"vorlentic", "--ui-test"}, plain);
}
