#include "cli/LaunchGuard.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using LaunchGuard::Decision;

namespace {

const QString scratchMessage = u"scratch build: commands only. This build never starts the app."_s;

Decision misplaced(const QString& argument)
{
    return Decision::refuse(64,
                            argument + u" must be the first argument; put options such as -AppleLanguages after it."_s);
}

Decision unknown(const QString& argument)
{
    return Decision::refuse(64, u"unknown option "_s + argument + u"."_s);
}

Decision unknownFor(const QString& argument, const QString& command)
{
    return Decision::refuse(64, u"unknown option "_s + argument + u" for "_s + command + u"."_s);
}

struct Case {
    QString name;
    QStringList arguments; // after the executable
    Decision expected;
};

}

TEST(LaunchDecision, DecidesEveryArgumentListOfTheTable)
{
    const QList<Case> cases{
        {u"no arguments"_s, {}, Decision::app()},
        {u"help"_s, {u"--help"_s}, Decision::runCommand(u"--help"_s)},
        {u"alias"_s, {u"-h"_s}, Decision::runCommand(u"--help"_s)},
        {u"command then launch option"_s, {u"--help"_s, u"--ui-test"_s}, Decision::runCommand(u"--help"_s)},
        {u"alias reported by its command"_s, {u"-h"_s, u"--only"_s, u"Suite"_s}, unknownFor(u"--only"_s, u"--help"_s)},
        {u"launch option alone"_s, {u"--ui-test"_s}, Decision::app()},
        {u"command after launch option"_s, {u"--ui-test"_s, u"--selftest"_s}, misplaced(u"--selftest"_s)},
        {u"unknown double dash in app mode"_s, {u"--frobnicate"_s}, unknown(u"--frobnicate"_s)},
        {u"first bad one decides"_s, {u"--mock"_s, u"--nope"_s, u"--selftest"_s}, unknown(u"--nope"_s)},
        {u"single-dash system flag"_s, {u"-AppleLanguages"_s, u"(de)"_s}, Decision::app()},
        {u"alias after a launch option is a word"_s, {u"--ui-test"_s, u"-h"_s}, Decision::app()},
        {u"launch option value"_s, {u"--show"_s, u"history"_s}, Decision::app()},
        {u"launch option values are not skipped"_s, {u"--show"_s, u"--help"_s}, misplaced(u"--help"_s)},
        {u"selftest options"_s,
         {u"--selftest"_s, u"--only"_s, u"A"_s, u"--repeat"_s, u"3"_s, u"--seed"_s, u"7"_s, u"--report"_s, u"r.json"_s},
         Decision::runCommand(u"--selftest"_s)},
        {u"option of another command"_s,
         {u"--selftest"_s, u"--realtime"_s},
         unknownFor(u"--realtime"_s, u"--selftest"_s)},
        {u"launch option after command"_s, {u"--selftest"_s, u"--ui-test"_s}, Decision::runCommand(u"--selftest"_s)},
        {u"report belongs to cleanup-file"_s,
         {u"--cleanup-file"_s, u"t.txt"_s, u"--report"_s, u"r.json"_s},
         Decision::runCommand(u"--cleanup-file"_s)},
        {u"report does not belong to cleanup"_s,
         {u"--cleanup"_s, u"hello"_s, u"--report"_s, u"r.json"_s},
         unknownFor(u"--report"_s, u"--cleanup"_s)},
        {u"a command word is no option"_s, {u"--selftest"_s, u"--help"_s}, unknownFor(u"--help"_s, u"--selftest"_s)},
        {u"value consumed"_s,
         {u"--transcribe"_s, u"a.wav"_s, u"--inject-disconnect-after"_s, u"2"_s},
         Decision::runCommand(u"--transcribe"_s)},
        {u"value that looks like an option is checked"_s,
         {u"--cleanup-batch"_s, u"in"_s, u"out"_s, u"--concurrency"_s, u"--mode"_s, u"clean"_s},
         Decision::runCommand(u"--cleanup-batch"_s)},
        {u"value-like option still checked"_s,
         {u"--cleanup-batch"_s, u"in"_s, u"out"_s, u"--concurrency"_s, u"--bogus"_s},
         unknownFor(u"--bogus"_s, u"--cleanup-batch"_s)},
        {u"value swallows a double-dash-free word only"_s,
         {u"--selftest"_s, u"--only"_s, u"--nope"_s},
         unknownFor(u"--nope"_s, u"--selftest"_s)},
        {u"value at the end"_s, {u"--selftest"_s, u"--only"_s}, Decision::runCommand(u"--selftest"_s)},
        {u"launch option value consumed after command"_s,
         {u"--selftest"_s, u"--show"_s, u"x"_s},
         Decision::runCommand(u"--selftest"_s)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QStringList arguments = QStringList{u"/usr/bin/vorlentic"_s} + c.arguments;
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
    EXPECT_EQ(LaunchGuard::decide({u"--selftest"_s}, false), Decision::app());
    EXPECT_EQ(LaunchGuard::decide({}, false), Decision::app());
}

TEST(LaunchDecision, ScratchMarkReadsTheBuildInformationThenTheMarkerFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString executable = dir.filePath(u"Vorlentic"_s);
    EXPECT_TRUE(LaunchGuard::scratchMark({QJsonObject{{u"VorlenticScratchBuild"_s, true}}, executable}));
    EXPECT_FALSE(LaunchGuard::scratchMark({QJsonObject{{u"VorlenticScratchBuild"_s, false}}, executable}));
    // Only the Bool true counts.
    EXPECT_FALSE(LaunchGuard::scratchMark({QJsonObject{{u"VorlenticScratchBuild"_s, u"true"_s}}, executable}));
    EXPECT_FALSE(LaunchGuard::scratchMark({QJsonObject{{u"VorlenticScratchBuild"_s, 1}}, executable}));

    QFile markerFile(executable + u".scratch"_s);
    ASSERT_TRUE(markerFile.open(QIODevice::WriteOnly));
    markerFile.close();
    EXPECT_TRUE(LaunchGuard::scratchMark({QJsonObject{{u"VorlenticScratchBuild"_s, false}}, executable}));
    EXPECT_TRUE(LaunchGuard::scratchMark({QJsonObject{{u"VorlenticScratchBuild"_s, u"yes"_s}}, executable}));
    EXPECT_FALSE(LaunchGuard::scratchMark({QJsonObject{}, QString()}));
}

TEST(LaunchDecision, CompiledBuildInformationIsNoScratchBuild)
{
    EXPECT_TRUE(AppBundle::shared().info.contains(u"CFBundleShortVersionString"_s));
    EXPECT_FALSE(AppBundle::shared().executablePath.isEmpty());
    EXPECT_FALSE(LaunchGuard::scratchMark());
}

TEST(LaunchDecision, RefusalTextIsErrorUsageAndMarker)
{
    const QString text = LaunchGuard::refusalText(u"unknown option --x."_s);
    EXPECT_TRUE(text.startsWith(u"error: unknown option --x. Nothing was started.\nusage: Vorlentic COMMAND"_s));
    EXPECT_TRUE(text.endsWith(u"(with --ui-test)\n[Vorlentic launch guard 1: unknown options exit 64]\n"_s));
    EXPECT_EQ(text.count(u'\n'), 1 + LaunchGuard::usage().count(u'\n') + 1 + 1);
}

class LaunchGuardExit : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
    const AppBundle plain{QJsonObject{}, QString()};
    const AppBundle scratch{QJsonObject{{u"VorlenticScratchBuild"_s, true}}, QString()};
};

TEST_F(LaunchGuardExit, CheckedRefusesOnStandardErrorWithTheStatus)
{
    EXPECT_EXIT(LaunchGuard::checked({u"vorlentic"_s, u"--bogus"_s}, plain), ::testing::ExitedWithCode(64),
                "^error: unknown option --bogus\\. Nothing was started\\.\nusage: .*\\[Vorlentic launch guard 1: "
                "unknown options exit 64\\]\n$");
    EXPECT_EXIT(LaunchGuard::checked({u"vorlentic"_s, u"--mock"_s}, scratch), ::testing::ExitedWithCode(70),
                "^error: scratch build: commands only\\. This build never starts the app\\. Nothing was started\\.");
}

TEST_F(LaunchGuardExit, CheckedReturnsAcceptedListsUnchanged)
{
    const QStringList app{u"vorlentic"_s, u"--show"_s, u"home"_s};
    EXPECT_EQ(LaunchGuard::checked(app, plain), app);
    const QStringList command{u"vorlentic"_s, u"-h"_s};
    EXPECT_EQ(LaunchGuard::checked(command, scratch), command);
}

TEST_F(LaunchGuardExit, ConfirmAppModeRefusesACommandNoRunnerHandled)
{
    EXPECT_EXIT(LaunchGuard::confirmAppMode({u"vorlentic"_s, u"--selftest"_s, u"--ui-test"_s}, plain),
                ::testing::ExitedWithCode(64),
                "^error: --selftest is not handled by this build\\. Nothing was started\\.");
    EXPECT_EXIT(LaunchGuard::confirmAppMode({u"vorlentic"_s}, scratch), ::testing::ExitedWithCode(70), "scratch build");
    LaunchGuard::confirmAppMode({u"vorlentic"_s, u"--ui-test"_s}, plain);
}
