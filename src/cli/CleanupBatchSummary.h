#pragma once
// The summary of a batch cleanup report, built from the per-item records
// alone: counts of tiers, decisions, checks, hedges and repairs, and the
// percentiles of the item times. Missing or mistyped record values are
// skipped by every count and percentile.
#include "product/DictationMode.h"

#include <QJsonObject>
#include <QList>
#include <QString>

namespace CleanupCLI {

struct BatchFacts {
    DictationMode mode = DictationMode::clean;
    QString model; // the resolved cleanup model's raw value
    double wallSeconds = 0;
    bool vyn = false;
    bool hedging = true;
    bool repair = true;
    bool layoutHint = false;
    bool simulateEarly = false;
};

QJsonObject batchSummary(const QList<QJsonObject>& records, const BatchFacts& facts);

}
