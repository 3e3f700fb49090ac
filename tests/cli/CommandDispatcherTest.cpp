#include "cli/CommandDispatcher.h"
#include "cli/LaunchGuard.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// A dispatcher whose printed lines are kept, and runners that record what
// they were given.
class CommandDispatcherTest : public ::testing::Test {
protected:
    QStringList printed;
    QList<QStringList> received;
    CommandDispatcher dispatcher{[this](const QString& line) { printed << line; },
                                 AppBundle{QJsonObject{{"CFBundleShortVersionString", "2.4.1"}}, QString()}};

    CommandRunner flag(bool result)
    {
        return CommandRunner::flag([this, result](const QStringList& input) {
            received << input;
            return result;
        });
    }
    CommandRunner status(int result)
    {
        return CommandRunner::status([this, result](const QStringList& input) {
            received << input;
            return result;
        });
    }
    CommandRunner tool()
    {
        return CommandRunner::tool([this](const QStringList& input) { received << input; });
    }
    DispatchOutcome run(const QStringList& afterExecutable)
    {
        return dispatcher.dispatch(QStringList{"/opt/vorlentic"} + afterExecutable);
    }
};

}

TEST_F(CommandDispatcherTest, EveryCommandOfTheTableHasOneRow)
{
    QStringList routed;
    for (const auto& route : CommandDispatcher::routes())
        routed << route.command;
    QStringList commands;
    for (const auto& entry : LaunchGuard::commands())
        commands << entry.name;
    routed.sort();
    commands.sort();
    EXPECT_EQ(routed, commands);
    EXPECT_EQ(routed.removeDuplicates(), 0);
}

TEST_F(CommandDispatcherTest, NoCommandOrNoRunnerIsNotHandled)
{
    EXPECT_EQ(run({}), DispatchOutcome::notHandled());
    EXPECT_EQ(run({"--ui-test"}), DispatchOutcome::notHandled());
    EXPECT_EQ(run({"--selftest"}), DispatchOutcome::notHandled());
    EXPECT_FALSE(dispatcher.handles("--selftest"));
    EXPECT_FALSE(dispatcher.handlesArguments({"x", "--selftest"}));
    EXPECT_FALSE(dispatcher.handlesArguments({"x"}));
    EXPECT_TRUE(dispatcher.handlesArguments({"x", "-h"}));
    EXPECT_TRUE(printed.isEmpty());
}

TEST_F(CommandDispatcherTest, VersionAndHelpRunBuiltIn)
{
    EXPECT_EQ(run({"--version"}), DispatchOutcome::handled());
    EXPECT_EQ(printed, QStringList{"Talvenora Quive 2.4.1"});

    CommandDispatcher unversioned([this](const QString& line) { printed << line; }, AppBundle{});
    printed.clear();
    EXPECT_EQ(unversioned.dispatch({"x", "--version"}), DispatchOutcome::handled());
    EXPECT_EQ(printed, QStringList{"Talvenora Quive dev"});

    for (const char* help : {"--help", "-h"}) {
        printed.clear();
        EXPECT_EQ(run({help, "--ui-test"}), DispatchOutcome::handled());
        ASSERT_EQ(printed.size(), 1);
        EXPECT_EQ(printed[0], LaunchGuard::usage());
    }
}

TEST_F(CommandDispatcherTest, RunnersGetRestOrAllAndTheirResultEndsTheProcess)
{
    dispatcher.registerRunner("--selftest", flag(false));
    dispatcher.registerRunner("--latency-pilot", flag(true));
    dispatcher.registerRunner("--quive-ack-delivery-benchmark", status(3));
    dispatcher.registerRunner("--bench-cleanup", tool());

    EXPECT_EQ(run({"--selftest", "--only", "A"}), DispatchOutcome::exit(1));
    EXPECT_EQ(run({"--latency-pilot", "in.json", "out.json"}), DispatchOutcome::exit(0));
    EXPECT_EQ(run({"--quive-ack-delivery-benchmark"}), DispatchOutcome::exit(3));
    EXPECT_EQ(run({"--bench-cleanup", "5"}), DispatchOutcome::handled());
    EXPECT_EQ(received,
              (QList<QStringList>{{"--only", "A"},
                                  {"/opt/vorlentic", "--latency-pilot", "in.json", "out.json"},
                                  {"/opt/vorlentic", "--quive-ack-delivery-benchmark"},
                                  {"5"}}));
    EXPECT_TRUE(printed.isEmpty());
}

TEST_F(CommandDispatcherTest, ArgumentRulesEndBeforeTheRunner)
{
    dispatcher.registerRunner("--latency-pilot", flag(true));
    dispatcher.registerRunner("--sol-tier-probe", flag(true));
    dispatcher.registerRunner("--overlay-bar-snapshots", flag(true));
    dispatcher.registerRunner("--archive-lease-fixture", flag(true));
    dispatcher.registerRunner("--near-verbatim-check", flag(true));
    dispatcher.registerRunner("--transcribe", status(0));
    dispatcher.registerRunner("--translate", tool());

    struct Case {
        QStringList arguments;
        DispatchOutcome outcome;
        QStringList lines;
    };
    const QList<Case> cases{
        {{"--latency-pilot", "in.json"}, DispatchOutcome::exit(64), {}},
        {{"--latency-pilot", "a", "b", "c"}, DispatchOutcome::exit(64), {}},
        // Words the launch decision lets through unchecked still count.
        {{"--sol-tier-probe", "out.json", "-AppleLanguages", "(en)"}, DispatchOutcome::exit(64), {}},
        {{"--overlay-bar-snapshots", "--ui-test", "dir", "--regression-before", "--regression-before"},
         DispatchOutcome::exit(64),
         {}},
        {{"--archive-lease-fixture", "dir"}, DispatchOutcome::exit(1), {}},
        {{"--near-verbatim-check"},
         DispatchOutcome::exit(1),
         {"usage: --near-verbatim-check PAIRS.json  (list of {raw, rewrite|proposed})"}},
        {{"--translate"}, DispatchOutcome::handled(), {"usage: --translate LANGCODE \"text\""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        printed.clear();
        EXPECT_EQ(run(c.arguments), c.outcome);
        EXPECT_EQ(printed, c.lines);
    }
    EXPECT_TRUE(received.isEmpty());

    EXPECT_EQ(run({"--overlay-bar-snapshots", "--ui-test", "dir", "--regression-before"}), DispatchOutcome::exit(0));
    EXPECT_EQ(run({"--transcribe", "a.wav", "--realtime"}), DispatchOutcome::exit(0));
    EXPECT_EQ(received, (QList<QStringList>{{"--ui-test", "dir", "--regression-before"}, {"a.wav", "--realtime"}}));
}

TEST_F(CommandDispatcherTest, RegistrationMustMatchTheTable)
{
    EXPECT_THROW(dispatcher.registerRunner("--frobnicate", flag(true)), std::logic_error);
    EXPECT_THROW(dispatcher.registerRunner("-h", tool()), std::logic_error);
    // A fixture's status must not be read as a pass/fail flag.
    EXPECT_THROW(dispatcher.registerRunner("--physical-retyped-term-fixture", flag(true)), std::logic_error);
    EXPECT_THROW(dispatcher.registerRunner("--selftest", status(0)), std::logic_error);

    dispatcher.registerRunner("--selftest", flag(true));
    EXPECT_TRUE(dispatcher.handles("--selftest"));
    dispatcher.forgetRegisteredRunners();
    EXPECT_FALSE(dispatcher.handles("--selftest"));
    EXPECT_TRUE(dispatcher.handles("--version"));
}

TEST_F(CommandDispatcherTest, ApplicationKindFollowsTheCommandRow)
{
    using Application = CommandRoute::Application;
    EXPECT_EQ(CommandDispatcher::applicationKind({"x"}), Application::gui);
    EXPECT_EQ(CommandDispatcher::applicationKind({"x", "--ui-test"}), Application::gui);
    EXPECT_EQ(CommandDispatcher::applicationKind({"x", "--transcribe", "a.wav"}), Application::core);
    EXPECT_EQ(CommandDispatcher::applicationKind({"x", "-h"}), Application::core);
    EXPECT_EQ(CommandDispatcher::applicationKind({"x", "--portal-snapshots"}), Application::gui);
    EXPECT_EQ(CommandDispatcher::applicationKind({"x", "--controller-selftest"}), Application::gui);
}
