#pragma once
// The outcome of one sectioned cleanup: the joined text and a report per
// section.
#include "cleanup/pipeline/SectionReport.h"

#include <QList>
#include <QString>
#include <optional>

namespace LongTextProcessing {
struct CleanupResult {
    QString text;
    bool usedLLM = false;
    // Sections whose own result was not accepted.
    int fallbackCount = 0;
    // The part of fallbackCount caused by checks rather than providers.
    int guardFallbackCount = 0;
    std::optional<QString> lastError;
    QList<SectionReport> sections;
    std::optional<QString> layoutCheck;

    int providerFallbackCount() const { return fallbackCount - guardFallbackCount; }
    bool requiresRecovery() const { return lastError.has_value(); }
    // "rewrite=2 light=0 local=1 local-clean(vyn)=1", or "clean=n raw=m"
    // for light-style runs.
    QString tierSummary() const;
};
}
