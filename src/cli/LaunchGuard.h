#pragma once
// The one table of everything the command line may contain, and the decision
// taken at every start: run the menu-bar application, run a command, or
// refuse before anything is started. The table is a constant built on first
// use; every derived list is computed once and safe to read from any thread.
#include "cli/LaunchGuardDecision.h"
#include "cli/LaunchGuardEntry.h"
#include "core/io/AppBundle.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace LaunchGuard {

inline constexpr int unknownOptionStatus = 64;
inline constexpr int scratchAppModeStatus = 70;
inline constexpr auto scratchInfoKey = "VorlenticScratchBuild";
inline constexpr auto scratchMarkerSuffix = ".scratch";
inline constexpr auto marker = "Vorlentic launch guard 1: unknown options exit 64";

// Every row: commands, then launch options, then command options.
const QList<Entry>& table();
const QList<Entry>& commands();
const QList<Entry>& launchOptions();
const QList<Entry>& commandOptions();
const QSet<QString>& commandNames();
const QSet<QString>& launchOptionNames();
// Alias to command name ({"-h": "--help"}).
const QHash<QString, QString>& aliases();
// The names of the harness commands (suites, fixtures, renderers, benchmarks).
const QSet<QString>& fixtureHarnessArguments();
// The commands that may run unattended, in table order.
const QStringList& safeRunCommands();
// The usage text, lines joined by "\n", no newline after the last.
const QString& usage();

// The command a literal names: itself when it is a command's name, the
// command of an alias, else nothing.
std::optional<QString> command(const QString& named);

// A pure function of the arguments (element 0, the executable, is ignored)
// and whether this is a commands-only build.
Decision decide(const QStringList& arguments, bool scratch);

// A commands-only build: the build information says so with the Bool true,
// or a marker file named like the executable plus ".scratch" sits beside it.
bool scratchMark(const AppBundle& bundle = AppBundle::shared());

// Refuses (writes to standard error, exits 64 or 70) or returns the
// arguments unchanged.
QStringList checked(const QStringList& arguments, const AppBundle& bundle = AppBundle::shared());

// Returns only when the application may start. A command still named here
// is one no dispatcher branch handled: refused with status 64.
void confirmAppMode(const QStringList& arguments, const AppBundle& bundle = AppBundle::shared());

// The block written to standard error for a refusal: the error line, the
// usage text and the marker line.
QString refusalText(const QString& message);

}
