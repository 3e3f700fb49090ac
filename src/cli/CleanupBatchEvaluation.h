#pragma once
// One item of a batch cleanup run: its settings and request, the run of
// the production pipeline through a style placement probe, and the record
// that describes the outcome (the final text, the tiers that ran, timings,
// each section's checks and the layout decisions).
#include "cleanup/pipeline/CleanupPipeline.h"
#include "cli/CleanupBatchItem.h"
#include "product/DictationMode.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <memory>

class LLMClient;
class Settings;
class VynDeciding;

namespace CleanupCLI {

struct Options;

// The base settings when the item brings nothing of its own, else a copy
// with the item's values that never touches the stored settings. A copy is
// deleted on the thread that made it, whichever thread drops it last.
std::shared_ptr<Settings> itemSettings(const Item& item, Settings& base);
CleanupPipeline::Request itemRequest(const Item& item, DictationMode mode, const Options& options,
                                     const Settings& settings);
// "layoutRoute", "layoutCheck", "layoutHint" and "vynExcluded".
QJsonObject layoutFields(const CleanupPipeline::Outcome& outcome);

// Never throws: a failed run is a record with "itemTier" "error". Without
// a client (verbatim mode) the raw text is the result and no model is asked.
// Must be started on the main thread (the item's settings are made there).
// A cancelled item ends soon with an "error" record.
QCoro::Task<QJsonObject> evaluate(Item item, DictationMode mode, Options options, std::shared_ptr<Settings> settings,
                                  std::shared_ptr<const LLMClient> client, std::shared_ptr<VynDeciding> vyn,
                                  bool layoutHint, CancellationToken token = {});

}
