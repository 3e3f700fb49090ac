#pragma once
// Decides once per process whether this is a UI-test run ("--ui-test" on the
// command line) or a fixture run (the first argument is a fixture-harness
// command of the launch table), and names the folders that stand in for the
// user's real ones: a per-process storage root for a UI-test run and a log
// folder for a fixture run. Both lie inside the per-user private temporary
// folder, never under a guessable name in the shared one; whoever creates
// them creates them 0700 and private.
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace UITestEnvironment {

// product cannot see the launch table, so main() hands in its
// fixture-harness command names. Call it before anything reads the values
// below (before the first log line): values already computed keep what they
// were computed from.
void setFixtureHarnessArguments(const QSet<QString>& names);

// The process values, each computed once at first use from ProcessContext.
bool active();
// "TalvenoraDictation-UIPreview-<pid>" in the private temporary folder when
// active. Named here, not created.
std::optional<QString> storageRoot();
QSet<QString> fixtureHarnessArguments();
std::optional<QString> fixtureLogDirectory();

// Pure: for a fixture run (arguments[1] is one of fixtureHarnessArguments)
// the folder of VORLENTIC_LOG_DIR when that names one, else
// "Vorlentic-TestLogs" in temporaryDirectory; otherwise nothing.
std::optional<QString> fixtureLogDirectory(const QStringList& arguments, const QHash<QString, QString>& environment,
                                           const QString& temporaryDirectory,
                                           const QSet<QString>& fixtureHarnessArguments);

// Forgets the computed values (not the harness names) so a test can recompute
// them after ProcessContext::setForTests.
void resetForTests();

}
