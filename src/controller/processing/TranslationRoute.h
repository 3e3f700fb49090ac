#pragma once
// A dictation made in translation mode: the user's replacements apply to the
// spoken text, the model translates it into the target language, and the
// translation is typed. When no translation can be had (any model failure,
// or an empty answer for words that were spoken) the original transcript is
// typed instead and the failure is reported, so the recording is kept for a
// retry of the translation.
#include "controller/processing/TranscriptRoute.h"
#include "core/async/CancellationToken.h"
#include "product/TranslationLanguage.h"

#include <QCoro/QCoroTask>
#include <chrono>
#include <memory>

class LLMClient;
class Settings;

namespace TranslationRoute {
// The shortest time limit the controller passes to the translator.
inline constexpr std::chrono::seconds minimumTimeout{8};

// The job's own target, else the one of the settings.
const TranslationLanguage& target(const std::optional<QString>& jobTarget, const Settings& settings);
std::chrono::duration<double> timeout(const Settings& settings);

struct Input {
    QString raw;
    TranslationLanguage target;
    bool cjkSpacing = true;
    std::optional<QString> bundleID;
    std::shared_ptr<const LLMClient> client;
};

// The text to deliver, or nothing when the run no longer owns its dictation
// (`owned` false or the token cancelled when the translation ended): then
// nothing is logged and nothing is typed.
QCoro::Task<std::optional<TranscriptRoutes::Text>> run(Input input, const Settings& settings,
                                                       std::function<bool()> owned, CancellationToken token);
}
