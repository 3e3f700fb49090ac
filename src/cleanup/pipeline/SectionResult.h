#pragma once
// What a section operation hands back to the sectioned run.
#include "cleanup/pipeline/SectionReport.h"

#include <QString>
#include <optional>

namespace LongTextProcessing {
struct SectionResult {
    int index = 0; // the section's position, counted from 0
    QString output;
    // The section's own result stands (it joins the accepted set).
    bool accepted = false;
    bool usedModel = false;
    // The fallback was caused by checks, not by a provider failure.
    bool guardFallback = false;
    // A provider failure: no later section goes to the model.
    std::optional<QString> error;
    std::optional<QString> proposed;
    SectionReport report;
};
}
