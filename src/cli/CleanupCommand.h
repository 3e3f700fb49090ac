#pragma once
// `--cleanup WORDS... [cleanup flags]` and `--cleanup-file PATH [--report
// JSON_PATH] [cleanup flags]`: one transcript through the production
// cleanup pipeline, exactly as a dictation would go, printing the policy's
// verdict, a line per section started and the evidence report (JSON).
// `--cleanup-file` can keep the report as a file; a report path that cannot
// be written fails before any model is called. Status 0 when the cleanup
// succeeded, 1 when it failed (the report says why), 64 for a usage error.
#include "cli/CleanupCommandEnvironment.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace CleanupCLI {

struct Options;

// Transcript files larger than this are refused before they are read. Some
// 150 hours of speech; it also bounds the local work of a run whose provider
// fails (a few seconds per megabyte when every section is cleaned locally).
inline constexpr qint64 transcriptFileLimit = 8 * 1024 * 1024;

// Runs one cleanup and prints its report; true when it succeeded.
bool runCleanup(const QString& transcript, const std::optional<QString>& inputFile,
                const std::optional<QString>& reportPath, const Options& options,
                const CommandEnvironment& environment);

// `arguments`: the words after the command.
int runCleanupCommand(const QStringList& arguments, const CommandEnvironment& environment);
int runCleanupFileCommand(const QStringList& arguments, const CommandEnvironment& environment);

// The runners registered with the dispatcher.
int runCleanupOnStandardStreams(const QStringList& arguments);
int runCleanupFileOnStandardStreams(const QStringList& arguments);

}
