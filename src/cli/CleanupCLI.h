#pragma once
// The command-line cleanup tools: the one parser of the cleanup flags that
// every cleanup command shares, and the system-prompt command. The
// prompt-file flags install their text as a process-wide prompt override at
// once, so every later prompt of the process uses it.
#include "cleanup/pipeline/CleanupPipeline.h"
#include "product/DictationMode.h"

#include <QString>
#include <QStringList>
#include <optional>

class Settings;

namespace CleanupCLI {
struct Options {
    std::optional<QString> modeName; // "full", "light" or "verbatim"
    std::optional<QString> bundleID;
    bool continues = false;
    bool fastPath = true;
    std::optional<QString> reportPath;
    int concurrency = 6; // 1 to 32
    std::optional<bool> vyn; // absent: follow the settings
    bool hedging = true;
    bool repair = true;
    bool simulateEarly = false;
    QStringList positional;
    // The first parse error; the scan stops there.
    std::optional<QString> error;

    // "full" is rewrite, "light" clean, "verbatim" verbatim; otherwise
    // rewrite when the saved mode is rewrite, else clean.
    DictationMode mode(const Settings& settings) const;
    // A cleanup request for these options; an absent style reads the saved
    // one from `settings`, an absent identifier the `--app` option.
    CleanupPipeline::Request request(const QString& raw, DictationMode mode, const Settings& settings,
                                     const std::optional<QString>& bundleID,
                                     const std::optional<QString>& rewritePromptOverride) const;
};

// Never throws; a failure is reported in `error`.
Options parse(const QStringList& arguments);
// The system prompt a dictation would send with the current settings and
// these options; nothing in verbatim mode.
std::optional<QString> systemPrompt(const Options& options);
// `--print-system-prompt [cleanup flags]`: the process's exit status.
int runPrintSystemPrompt(const QStringList& arguments);

// `--near-verbatim-check PAIRS.json`: one JSON row per checked pair and a
// summary on standard output; false (with the reason on standard error)
// when the file is not a JSON list of objects. Findings never fail it.
bool runNearVerbatimCheck(const QString& input);

// Prompt files larger than this are refused.
constexpr qint64 promptFileLimit = 1024 * 1024;
}
