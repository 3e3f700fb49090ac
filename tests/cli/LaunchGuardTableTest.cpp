#include "cli/LaunchGuard.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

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

}

TEST(LaunchGuardTable, RowsAreOrderedUniqueAndWellFormed)
{
    const auto& table = LaunchGuard::table();
    ASSERT_EQ(table.size(), 87);
    ASSERT_EQ(LaunchGuard::commands().size(), 43);
    ASSERT_EQ(LaunchGuard::launchOptions().size(), 7);
    ASSERT_EQ(LaunchGuard::commandOptions().size(), 37);
    // Commands first, then launch options, then options.
    EXPECT_EQ(names(table), names(LaunchGuard::commands()) + names(LaunchGuard::launchOptions())
                                + names(LaunchGuard::commandOptions()));

    const QRegularExpression form(QStringLiteral("^--[a-z0-9]+(-[a-z0-9]+)*$"));
    QSet<QString> seen;
    for (const auto& row : table) {
        SCOPED_TRACE(row.name.toStdString());
        EXPECT_TRUE(form.match(row.name).hasMatch());
        EXPECT_FALSE(seen.contains(row.name));
        seen.insert(row.name);
        EXPECT_NE(row.alias, std::optional<QString>(row.name));
        EXPECT_FALSE(row.files.isEmpty());
        if (row.kind != LaunchGuard::Kind::command) {
            EXPECT_EQ(row.role, LaunchGuard::Role::tool);
            EXPECT_TRUE(row.safeRun.isAllowed());
        }
        if (row.kind == LaunchGuard::Kind::option) {
            EXPECT_TRUE(row.usage.isEmpty());
            EXPECT_FALSE(row.commands.isEmpty());
            for (const auto& command : row.commands)
                EXPECT_TRUE(LaunchGuard::commandNames().contains(command)) << command.toStdString();
        } else {
            EXPECT_TRUE(row.commands.isEmpty());
        }
    }
}

TEST(LaunchGuardTable, DerivedListsSplitRolesAndUnattendedRuns)
{
    EXPECT_EQ(LaunchGuard::fixtureHarnessArguments().size(), 28);
    EXPECT_EQ(LaunchGuard::safeRunCommands().size(), 30);
    int refused = 0;
    for (const auto& command : LaunchGuard::commands()) {
        const bool harness = command.role == LaunchGuard::Role::harness;
        EXPECT_EQ(LaunchGuard::fixtureHarnessArguments().contains(command.name), harness) << command.name.toStdString();
        EXPECT_EQ(LaunchGuard::safeRunCommands().contains(command.name), command.safeRun.isAllowed());
        refused += command.safeRun.isAllowed() ? 0 : 1;
    }
    EXPECT_EQ(refused, 13);
    EXPECT_EQ(rowNamed("--verify").safeRun, LaunchGuard::SafeRun::refused("takes a key on the command line"));

    EXPECT_EQ(rowNamed("--report").commands.size(), 12);
    EXPECT_EQ(rowNamed("--concurrency").commands,
              QStringList({"--cleanup-batch", "--vyn-eval-check", "--vyn-eval-route"}));
    EXPECT_EQ(rowNamed("--simulate-early").commands, QStringList{"--cleanup-batch"});
    EXPECT_EQ(LaunchGuard::aliases(), (QHash<QString, QString>{{"-h", "--help"}}));
}

TEST(LaunchGuardTable, CommandNamedResolvesNamesAndTheAliasOnly)
{
    EXPECT_EQ(LaunchGuard::command("-h"), std::optional<QString>("--help"));
    EXPECT_EQ(LaunchGuard::command("--help"), std::optional<QString>("--help"));
    EXPECT_EQ(LaunchGuard::command("--selftest"), std::optional<QString>("--selftest"));
    for (const char* notACommand : {"-H", "help", "--show", "--ui-test", "--report", ""})
        EXPECT_EQ(LaunchGuard::command(notACommand), std::nullopt) << notACommand;
}

TEST(LaunchGuardTable, UsageTextListsCommandsThenLaunchOptions)
{
    const QStringList lines = LaunchGuard::usage().split('\n');
    ASSERT_EQ(lines.size(), 54);
    EXPECT_FALSE(LaunchGuard::usage().endsWith('\n'));
    EXPECT_EQ(lines[0], "usage: Vorlentic COMMAND [ARGUMENTS]   (a command must be the first argument)");
    EXPECT_EQ(lines[1], "       Vorlentic [LAUNCH OPTIONS]      (starts the app)");
    EXPECT_EQ(lines[0].indexOf('('), lines[1].indexOf('('));
    EXPECT_EQ(lines[2], "commands:");
    EXPECT_EQ(lines[3], "  --version  print the version");
    EXPECT_EQ(lines[4], "  --help, -h  print the command summary");
    EXPECT_EQ(lines[11], "  --cleanup  \"text\" [cleanup flags]");
    EXPECT_EQ(lines[41], "  --physical-retyped-term-fixture  --report JSON_PATH  private physical Zek-to-Zeck "
                         "learning fixture");
    EXPECT_EQ(lines[37], "  --mic  [SECONDS]");
    EXPECT_EQ(lines[46], "launch options:");
    EXPECT_EQ(lines[47], "  --ui-test  preview with a private data folder");
    EXPECT_EQ(lines[50], "  --show VALUE  open a window at launch");
    EXPECT_EQ(lines[53], "  --setup-permissions-missing  preview missing permissions (with --ui-test)");
}

TEST(LaunchGuardTable, RawValuesRoundTrip)
{
    for (auto kind : {LaunchGuard::Kind::command, LaunchGuard::Kind::launchOption, LaunchGuard::Kind::option})
        EXPECT_EQ(LaunchGuard::kindFromRaw(LaunchGuard::rawValue(kind)), kind);
    EXPECT_EQ(LaunchGuard::rawValue(LaunchGuard::Kind::launchOption), "launchOption");
    EXPECT_EQ(LaunchGuard::roleFromRaw("harness"), LaunchGuard::Role::harness);
    EXPECT_EQ(LaunchGuard::roleFromRaw("Harness"), std::nullopt);
}
