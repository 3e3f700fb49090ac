#pragma once
// The entry of a cleanup request. So far it holds the request record and
// the builder of a request's CleanupContext, which the command-line tools
// share; the run itself comes with the sectioned cleanup.
#include "cleanup/CleanupContext.h"
#include "product/DictationMode.h"

#include <QString>
#include <QStringList>
#include <optional>

class Settings;

namespace CleanupPipeline {
struct Request {
    QString raw;
    DictationMode mode = DictationMode::clean;
    // The user's saved style for rewrite mode; empty when there is none.
    QString rewritePromptOverride;
    std::optional<QString> precedingText;
    std::optional<QString> bundleID;
    bool continuesSentence = false;
    bool allowFastPath = true;
    // Replaces the settings' dictionary terms when present.
    std::optional<QStringList> vocabulary;
};

// Reads the settings at the moment of the call.
CleanupContext context(const Request& request, const Settings& settings);
}
