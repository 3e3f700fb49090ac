#pragma once
// `--cleanup-batch IN.json OUT.json [--concurrency N] [cleanup flags]`:
// every transcript of a batch file through the production cleanup pipeline,
// at most N at a time, and a report of one record per item and a summary
// (tiers, percentiles, checks). Everything that can be checked before a
// model is called is: the file, the saved styles, the report path, the
// model client and the rewrite-check key. Status 0 when the report was
// written for every item, 1 on a failure (the reason on standard error), 64
// for a usage error.
#include "cli/CleanupBatch.h"
#include "cli/CleanupCommandEnvironment.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace CleanupCLI {

struct Options;

// What a batch run needs before any model is called.
struct Preflight {
    QList<Item> items;
    bool layoutHint = false;
    DictationMode mode = DictationMode::clean;
};

// None when the file cannot be read, has the wrong shape or carries saved
// styles the template cannot place (the reason printed as an error).
std::optional<Preflight> preflight(const QString& input, const Options& options, const QString& templateText,
                                   const Settings& settings, const PrintLine& err);

// Runs the batch and writes the report. Must be called on the main thread,
// which it keeps serving while the items run. When the deadline passes, the
// records of the items that finished are still written and the run fails.
bool runBatch(const QString& input, const QString& output, const Options& options,
              const CommandEnvironment& environment);

// `arguments`: the words after the command.
int runBatchCommand(const QStringList& arguments, const CommandEnvironment& environment);
// The runner registered with the dispatcher.
int runBatchOnStandardStreams(const QStringList& arguments);

}
