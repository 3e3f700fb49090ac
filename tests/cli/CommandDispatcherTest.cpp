#include "cli/CommandDispatcher.h"
#include "cli/LaunchGuard.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// A dispatcher whose printed lines are kept, and runners that record what
// they were given.
class CommandDispatcherTest : public ::testing::Test {
protected:
    QStringList printed;
    QStringList printedAsErrors;
    QList<QStringList> received;
    CommandDispatcher dispatcher{[this](const QString& line) { printed << line; },
                                 AppBundle{QJsonObject{{u"CFBundleShortVersionString"_s, u"2.4.1"_s}}, QString()},
                                 [this](const QString& line) { printedAsErrors << line; }};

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
        return dispatcher.dispatch(QStringList{u"/opt/vorlentic"_s} + afterExecutable);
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
    EXPECT_EQ(run({u"--ui-test"_s}), DispatchOutcome::notHandled());
    EXPECT_EQ(run({u"--selftest"_s}), DispatchOutcome::notHandled());
    EXPECT_FALSE(dispatcher.handles(u"--selftest"_s));
    EXPECT_FALSE(dispatcher.handlesArguments({u"x"_s, u"--selftest"_s}));
    EXPECT_FALSE(dispatcher.handlesArguments({u"x"_s}));
    EXPECT_TRUE(dispatcher.handlesArguments({u"x"_s, u"-h"_s}));
    EXPECT_TRUE(printed.isEmpty());
}

TEST_F(CommandDispatcherTest, VersionAndHelpRunBuiltIn)
{
    EXPECT_EQ(run({u"--version"_s}), DispatchOutcome::handled());
    EXPECT_EQ(printed, QStringList{u"Talvenora Quive 2.4.1"_s});

    CommandDispatcher unversioned([this](const QString& line) { printed << line; }, AppBundle{});
    printed.clear();
    EXPECT_EQ(unversioned.dispatch({u"x"_s, u"--version"_s}), DispatchOutcome::handled());
    EXPECT_EQ(printed, QStringList{u"Talvenora Quive dev"_s});

    for (const QString& help : {u"--help"_s, u"-h"_s}) {
        printed.clear();
        EXPECT_EQ(run({help, u"--ui-test"_s}), DispatchOutcome::handled());
        ASSERT_EQ(printed.size(), 1);
        EXPECT_EQ(printed[0], LaunchGuard::usage());
    }
}

TEST_F(CommandDispatcherTest, RunnersGetRestOrAllAndTheirResultEndsTheProcess)
{
    dispatcher.registerRunner(u"--selftest"_s, flag(false));
    dispatcher.registerRunner(u"--latency-pilot"_s, flag(true));
    dispatcher.registerRunner(u"--quive-ack-delivery-benchmark"_s, status(3));
    dispatcher.registerRunner(u"--bench-cleanup"_s, status(1));

    EXPECT_EQ(run({u"--selftest"_s, u"--only"_s, u"A"_s}), DispatchOutcome::exit(1));
    EXPECT_EQ(run({u"--latency-pilot"_s, u"in.json"_s, u"out.json"_s}), DispatchOutcome::exit(0));
    EXPECT_EQ(run({u"--quive-ack-delivery-benchmark"_s}), DispatchOutcome::exit(3));
    EXPECT_EQ(run({u"--bench-cleanup"_s, u"5"_s}), DispatchOutcome::exit(1));
    EXPECT_EQ(received,
              (QList<QStringList>{{u"--only"_s, u"A"_s},
                                  {u"/opt/vorlentic"_s, u"--latency-pilot"_s, u"in.json"_s, u"out.json"_s},
                                  {u"/opt/vorlentic"_s, u"--quive-ack-delivery-benchmark"_s},
                                  {u"5"_s}}));
    EXPECT_TRUE(printed.isEmpty());
}

TEST_F(CommandDispatcherTest, ArgumentRulesEndBeforeTheRunner)
{
    dispatcher.registerRunner(u"--latency-pilot"_s, flag(true));
    dispatcher.registerRunner(u"--sol-tier-probe"_s, flag(true));
    dispatcher.registerRunner(u"--overlay-bar-snapshots"_s, flag(true));
    dispatcher.registerRunner(u"--archive-lease-fixture"_s, flag(true));
    dispatcher.registerRunner(u"--near-verbatim-check"_s, flag(true));
    dispatcher.registerRunner(u"--transcribe"_s, status(0));
    dispatcher.registerRunner(u"--translate"_s, status(0));

    struct Case {
        QStringList arguments;
        DispatchOutcome outcome;
        QStringList lines;
    };
    const QList<Case> cases{
        {{u"--latency-pilot"_s, u"in.json"_s}, DispatchOutcome::exit(64), {}},
        {{u"--latency-pilot"_s, u"a"_s, u"b"_s, u"c"_s}, DispatchOutcome::exit(64), {}},
        // Words the launch decision lets through unchecked still count.
        {{u"--sol-tier-probe"_s, u"out.json"_s, u"-AppleLanguages"_s, u"(en)"_s}, DispatchOutcome::exit(64), {}},
        {{u"--overlay-bar-snapshots"_s, u"--ui-test"_s, u"dir"_s, u"--regression-before"_s, u"--regression-before"_s},
         DispatchOutcome::exit(64),
         {}},
        {{u"--archive-lease-fixture"_s, u"dir"_s}, DispatchOutcome::exit(1), {}},
        {{u"--near-verbatim-check"_s},
         DispatchOutcome::exit(64),
         {u"usage: --near-verbatim-check PAIRS.json  (list of {raw, rewrite|proposed})"_s}},
        {{u"--translate"_s}, DispatchOutcome::exit(64), {u"usage: --translate LANGCODE \"text\""_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        printed.clear();
        printedAsErrors.clear();
        EXPECT_EQ(run(c.arguments), c.outcome);
        // A usage line is an error's text: standard error, never standard output.
        EXPECT_EQ(printedAsErrors, c.lines);
        EXPECT_TRUE(printed.isEmpty());
    }
    EXPECT_TRUE(received.isEmpty());

    EXPECT_EQ(run({u"--overlay-bar-snapshots"_s, u"--ui-test"_s, u"dir"_s, u"--regression-before"_s}),
              DispatchOutcome::exit(0));
    EXPECT_EQ(run({u"--transcribe"_s, u"a.wav"_s, u"--realtime"_s}), DispatchOutcome::exit(0));
    EXPECT_EQ(
        received,
        (QList<QStringList>{{u"--ui-test"_s, u"dir"_s, u"--regression-before"_s}, {u"a.wav"_s, u"--realtime"_s}}));
}

TEST_F(CommandDispatcherTest, RegistrationMustMatchTheTable)
{
    EXPECT_THROW(dispatcher.registerRunner(u"--frobnicate"_s, flag(true)), std::logic_error);
    EXPECT_THROW(dispatcher.registerRunner(u"-h"_s, tool()), std::logic_error);
    // A fixture's status must not be read as a pass/fail flag.
    EXPECT_THROW(dispatcher.registerRunner(u"--physical-retyped-term-fixture"_s, flag(true)), std::logic_error);
    EXPECT_THROW(dispatcher.registerRunner(u"--selftest"_s, status(0)), std::logic_error);

    dispatcher.registerRunner(u"--selftest"_s, flag(true));
    EXPECT_TRUE(dispatcher.handles(u"--selftest"_s));
    dispatcher.forgetRegisteredRunners();
    EXPECT_FALSE(dispatcher.handles(u"--selftest"_s));
    EXPECT_TRUE(dispatcher.handles(u"--version"_s));
}

TEST_F(CommandDispatcherTest, ApplicationKindFollowsTheCommandRow)
{
    using Application = CommandRoute::Application;
    EXPECT_EQ(CommandDispatcher::applicationKind({u"x"_s}), Application::gui);
    EXPECT_EQ(CommandDispatcher::applicationKind({u"x"_s, u"--ui-test"_s}), Application::gui);
    EXPECT_EQ(CommandDispatcher::applicationKind({u"x"_s, u"--transcribe"_s, u"a.wav"_s}), Application::core);
    EXPECT_EQ(CommandDispatcher::applicationKind({u"x"_s, u"-h"_s}), Application::core);
    EXPECT_EQ(CommandDispatcher::applicationKind({u"x"_s, u"--portal-snapshots"_s}), Application::gui);
    EXPECT_EQ(CommandDispatcher::applicationKind({u"x"_s, u"--controller-selftest"_s}), Application::gui);
}
