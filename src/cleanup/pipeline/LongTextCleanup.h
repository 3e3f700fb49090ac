#pragma once
// The sectioned cleanup of a whole transcript: cut into sections, cleaned
// one or two at a time by the tier the context's style selects, joined,
// checked as a whole and laid out in paragraphs. After the first provider
// failure no later section goes to the model; their local text stands in.
#include "cleanup/pipeline/CleanupResult.h"
#include "cleanup/pipeline/FullSection.h"
#include "cleanup/pipeline/LongTextTuning.h"
#include "cleanup/prompts/CleanupContext.h"

#include <QCoro/QCoroTask>
#include <functional>
#include <memory>

class LLMClient;
class Settings;

namespace LongTextProcessing {
// (section number from 1, the section as cut, the model's proposal, accepted, reason)
using InspectSection = std::function<void(int, const QString&, const QString&, bool, const QString&)>;
// (sections started so far, number of sections)
using Progress = std::function<void(int, int)>;

// What a run needs besides its arguments: its clock (null: the live one),
// the call context its model calls start from (cancellation, captures) and
// the full-section operations (tests script them).
struct RunEnvironment {
    Clock* clock = nullptr;
    LLMCallContext call;
    const FullSectionOperations* operations = nullptr;
};

// A missing client is made by CleanupModelSource from the settings; when
// that fails, the no-model result carries why. Throws only CancellationError.
QCoro::Task<CleanupResult> cleanup(QString text, CleanupContext context, const Settings& settings,
                                   std::shared_ptr<const LLMClient> client, Tuning tuning = {},
                                   InspectSection inspectSection = {}, Progress progress = {},
                                   RunEnvironment environment = {});
}
