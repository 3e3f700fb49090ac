#include "cli/CommandDispatcher.h"
#include "cli/LaunchGuard.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using LaunchGuard::Decision;

namespace {

const QString executable = QStringLiteral("/usr/bin/vorlentic");

QStringList names(const QList<LaunchGuard::Entry>& rows)
{
    QStringList result;
    for (const auto& row : rows)
        result << row.name;
    return result;
}

const LaunchGuard::Entry& rowNamed(const QString& name)
{
    for (const auto& row : LaunchGuard::table())
        if (row.name == name)
            return row;
    throw std::out_of_range(name.toStdString());
}

// The usage lines between `header` and the next section header (or the end),
// each reduced to the names before the two-space gap: "--help, -h".
QStringList usageSection(const QString& header)
{
    const QStringList lines = LaunchGuard::usage().split(u'\n');
    QStringList section;
    const qsizetype start = lines.indexOf(header);
    if (start < 0)
        return section;
    for (qsizetype i = start + 1; i < lines.size() && lines[i].startsWith(u"  "_s); ++i)
        section << lines[i].mid(2).section(QStringLiteral("  "), 0, 0);
    return section;
}

Decision decided(const QStringList& afterExecutable)
{
    return LaunchGuard::decide(QStringList{executable} + afterExecutable, false);
}

}

TEST(LaunchGuardTable, RowsAreOrderedUniqueAndWellFormed)
{
    const auto& table = LaunchGuard::table();
    ASSERT_FALSE(LaunchGuard::commands().isEmpty());
    // Commands first, then launch options, then options.
    EXPECT_EQ(names(table),
              names(LaunchGuard::commands()) + names(LaunchGuard::launchOptions())
                  + names(LaunchGuard::commandOptions()));

    const QRegularExpression form(QStringLiteral("^--[a-z0-9]+(-[a-z0-9]+)*$"));
    QSet<QString> seen;
    for (const auto& row : table) {
        SCOPED_TRACE(row.name.toStdString());
        EXPECT_TRUE(form.match(row.name).hasMatch());
        EXPECT_FALSE(seen.contains(row.name));
        seen.insert(row.name);
        if (row.kind != LaunchGuard::Kind::command) {
            EXPECT_EQ(row.alias, std::nullopt);
            EXPECT_EQ(row.role, LaunchGuard::Role::tool);
            EXPECT_TRUE(row.safeRun.isAllowed());
        }
        if (row.kind == LaunchGuard::Kind::option) {
            EXPECT_TRUE(row.usage.isEmpty());
            EXPECT_FALSE(row.commands.isEmpty());
            EXPECT_EQ(QSet<QString>(row.commands.begin(), row.commands.end()).size(), row.commands.size());
            for (const auto& command : row.commands)
                EXPECT_TRUE(LaunchGuard::commandNames().contains(command)) << command.toStdString();
        } else {
            EXPECT_FALSE(row.usage.isEmpty());
            EXPECT_TRUE(row.commands.isEmpty());
        }
        // An option may share its name with a launch option only if it could
        // never be told apart; no row does.
        EXPECT_FALSE(row.kind == LaunchGuard::Kind::option && LaunchGuard::launchOptionNames().contains(row.name));
    }
    // An alias names one command and is no row of its own.
    const auto& aliases = LaunchGuard::aliases();
    for (auto alias = aliases.constBegin(); alias != aliases.constEnd(); ++alias) {
        EXPECT_FALSE(seen.contains(alias.key())) << alias.key().toStdString();
        EXPECT_EQ(LaunchGuard::command(alias.key()), std::optional<QString>(alias.value()));
    }
}

TEST(LaunchGuardTable, DerivedListsSplitRolesAndUnattendedRuns)
{
    QStringList safe;
    for (const auto& command : LaunchGuard::commands()) {
        SCOPED_TRACE(command.name.toStdString());
        const bool harness = command.role == LaunchGuard::Role::harness;
        EXPECT_EQ(LaunchGuard::fixtureHarnessArguments().contains(command.name), harness);
        if (command.safeRun.isAllowed()) {
            safe << command.name;
        } else {
            EXPECT_FALSE(command.safeRun.refusedReason->trimmed().isEmpty());
        }
    }
    // In table order, and nothing else.
    EXPECT_EQ(LaunchGuard::safeRunCommands(), safe);
    for (const auto& name : LaunchGuard::fixtureHarnessArguments())
        EXPECT_TRUE(LaunchGuard::commandNames().contains(name)) << name.toStdString();

    EXPECT_EQ(rowNamed(u"--verify"_s).safeRun, LaunchGuard::SafeRun::refused(u"takes a key on the command line"_s));
    EXPECT_EQ(rowNamed(u"--concurrency"_s).commands,
              QStringList({u"--cleanup-batch"_s, u"--vyn-eval-check"_s, u"--vyn-eval-route"_s}));
    EXPECT_EQ(LaunchGuard::aliases(), (QHash<QString, QString>{{u"-h"_s, u"--help"_s}}));
}

TEST(LaunchGuardTable, CommandNamedResolvesNamesAndTheAliasOnly)
{
    EXPECT_EQ(LaunchGuard::command(u"-h"_s), std::optional<QString>(u"--help"_s));
    for (const auto& name : LaunchGuard::commandNames())
        EXPECT_EQ(LaunchGuard::command(name), std::optional<QString>(name));
    for (const char* notACommand : {"-H", "help", "--show", "--ui-test", "--report", ""})
        EXPECT_EQ(LaunchGuard::command(QString::fromUtf8(notACommand)), std::nullopt) << notACommand;
}

// Every row the table has reaches the decision it promises: a command runs
// (or is refused later, cleanly, by the dispatcher), each option is accepted
// after exactly the commands of its row, a launch option starts the app.
TEST(LaunchGuardTable, EveryRowParsesAsItsKindSays)
{
    for (const auto& command : LaunchGuard::commands()) {
        SCOPED_TRACE(command.name.toStdString());
        EXPECT_EQ(decided({command.name}), Decision::runCommand(command.name));
        if (command.alias) {
            EXPECT_EQ(decided({*command.alias}), Decision::runCommand(command.name));
        }
        // Named after a launch option, it is misplaced, never an unknown option.
        EXPECT_EQ(decided({QStringLiteral("--mock"), command.name}).message,
                  command.name + u" must be the first argument; put options such as -AppleLanguages after it."_s);
    }
    for (const auto& option : LaunchGuard::commandOptions()) {
        SCOPED_TRACE(option.name.toStdString());
        QStringList withValue{option.name};
        if (option.takesValue)
            withValue << QStringLiteral("value");
        for (const auto& command : LaunchGuard::commands()) {
            const Decision decision = decided(QStringList{command.name, QStringLiteral("word")} + withValue);
            const Decision expected = option.commands.contains(command.name)
                ? Decision::runCommand(command.name)
                : Decision::refuse(LaunchGuard::unknownOptionStatus,
                                   u"unknown option "_s + option.name + u" for "_s + command.name + u"."_s);
            EXPECT_EQ(decision, expected) << command.name.toStdString();
        }
        EXPECT_EQ(decided(withValue).kind, Decision::Kind::refuse);
    }
    for (const auto& option : LaunchGuard::launchOptions()) {
        SCOPED_TRACE(option.name.toStdString());
        QStringList withValue{option.name};
        if (option.takesValue)
            withValue << QStringLiteral("value");
        EXPECT_EQ(decided(withValue), Decision::app());
        EXPECT_EQ(decided(QStringList{QStringLiteral("--help")} + withValue), Decision::runCommand(u"--help"_s));
    }
}

// A command the guard lets through either has a runner registered for it or
// is reported as not handled, which main() turns into a clean refusal.
TEST(LaunchGuardTable, EveryCommandIsDispatchedOrNotHandled)
{
    CommandDispatcher dispatcher([](const QString&) {}, AppBundle{});
    for (const auto& command : LaunchGuard::commands()) {
        SCOPED_TRACE(command.name.toStdString());
        ASSERT_NE(CommandDispatcher::route(command.name), nullptr);
        const QStringList arguments{executable, command.name};
        EXPECT_EQ(dispatcher.handlesArguments(arguments), dispatcher.handles(command.name));
        if (!dispatcher.handles(command.name)) {
            EXPECT_EQ(dispatcher.dispatch(arguments), DispatchOutcome::notHandled());
        }
    }
}

TEST(LaunchGuardTable, UsageTextListsEveryCommandAndLaunchOptionInTableOrder)
{
    const QString& usage = LaunchGuard::usage();
    EXPECT_FALSE(usage.endsWith(u'\n'));
    const QStringList lines = usage.split(u'\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], u"usage: Vorlentic COMMAND [ARGUMENTS]   (a command must be the first argument)"_s);
    EXPECT_EQ(lines[1], u"       Vorlentic [LAUNCH OPTIONS]      (starts the app)"_s);
    EXPECT_EQ(lines[0].indexOf(u'('), lines[1].indexOf(u'('));
    EXPECT_EQ(lines[2], u"commands:"_s);

    QStringList commandLines;
    for (const auto& command : LaunchGuard::commands())
        commandLines << command.name + (command.alias ? u", "_s + *command.alias : QString());
    EXPECT_EQ(usageSection(u"commands:"_s), commandLines);
    QStringList launchLines;
    for (const auto& option : LaunchGuard::launchOptions())
        launchLines << option.name + (option.takesValue ? u" VALUE"_s : u""_s);
    EXPECT_EQ(usageSection(u"launch options:"_s), launchLines);
    // Two headers, two sections, nothing else.
    EXPECT_EQ(lines.size(), 2 + 1 + commandLines.size() + 1 + launchLines.size());

    // The wording of a few rows, as the user reads it.
    for (const char* line :
         {"  --version  print the version", "  --help, -h  print the command summary",
          "  --cleanup  \"text\" [cleanup flags]", "  --mic  [SECONDS]", "  --show VALUE  open a window at launch",
          "  --setup-permissions-missing  preview missing permissions (with --ui-test)"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line;
}

TEST(LaunchGuardTable, RawValuesRoundTrip)
{
    for (auto kind : {LaunchGuard::Kind::command, LaunchGuard::Kind::launchOption, LaunchGuard::Kind::option})
        EXPECT_EQ(LaunchGuard::kindFromRaw(LaunchGuard::rawValue(kind)), kind);
    EXPECT_EQ(LaunchGuard::rawValue(LaunchGuard::Kind::launchOption), u"launchOption"_s);
    EXPECT_EQ(LaunchGuard::roleFromRaw(u"harness"_s), LaunchGuard::Role::harness);
    EXPECT_EQ(LaunchGuard::roleFromRaw(u"Harness"_s), std::nullopt);
}
