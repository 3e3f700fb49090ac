#pragma once
// The report of one command-line cleanup ("cleanup evidence"): the input,
// the output and the pipeline's diagnostics, as one JSON object of 24 keys.
// `--cleanup` prints it; `--cleanup-file --report PATH` also keeps it.
#include "core/time/Clock.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <chrono>
#include <optional>

namespace CleanupCLI {

struct CleanupEvidence {
    std::optional<QString> inputFile; // absolute, standardized
    QString model;
    double elapsedSeconds = 0;
    QString inputText;
    // The outcome's text; absent when the run produced no outcome.
    std::optional<QString> outputText;
    QList<qsizetype> chunkCharacters;
    // The sectioned result's counts; absent without a result.
    std::optional<int> fallbackCount;
    std::optional<int> guardFallbackCount;
    QString rewriteStyle; // "full", "light" or "verbatim"
    bool fastPath = false;
    QString note;
    bool vyn = false;
    bool hedging = true;
    QJsonArray sections;
    QJsonArray sectionChecks;
    std::optional<QString> error;
    bool finishedInTime = true;

    bool success() const { return finishedInTime && !error; }
    QJsonObject toJson() const;
};

// How long the command waits for one cleanup: never below a minute, and more
// per section, twice the model time in rewrite mode; saturated, never wrapped.
// `modelTimeout` is the checked setting (ModelTimeout::checked).
Clock::Duration cleanupDeadline(qsizetype chunkCount, Clock::Duration modelTimeout, bool rewrite);

// Pretty-printed with sorted keys, written atomically. Throws FileError.
void writeEvidence(const QString& path, const QByteArray& json);

}
