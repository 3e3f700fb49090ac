#include "controller/processing/ModelCleanupRoute.h"

#include "cleanup/early/EarlyCleanupCoordinator.h"
#include "cleanup/rules/AppCategory.h"
#include "cleanup/rules/LocalCleanup.h"
#include "core/error/ErrorText.h"
#include "core/log/Log.h"
#include "product/Settings.h"

namespace ModelCleanupRoute {
namespace {
bool stillOwned(const std::function<bool()>& owned, const CancellationToken& token)
{
    return !token.isCancelled() && owned();
}

Result fallback(const Input& input, const Settings& settings, const QString& message)
{
    Log::warn(QStringLiteral("LLM clean-up failed (") + message + QStringLiteral("); using local clean-up"));
    const AppCategory category = AppCategories::fromBundleID(input.bundleID);
    const bool rewrite = input.mode == DictationMode::rewrite;
    const QString text = rewrite
        ? LocalCleanup::fullRewriteFallback(input.raw, input.cjkSpacing, category, settings.dictationLanguages())
        : LocalCleanup::normalize(input.raw, input.cjkSpacing, AppCategories::isLiteral(category));
    return {{text, false, QStringLiteral("LLM failed"), message},
            rewrite ? PhaseRoute::writer : PhaseRoute::light,
            std::nullopt,
            std::nullopt};
}
}

CleanupPipeline::Request request(const Input& input, const Settings& settings)
{
    std::optional<QString> preceding = input.precedingText;
    if (preceding && input.processIdentifier && input.finishingAppsAtStart.contains(*input.processIdentifier)) {
        Log::info(QStringLiteral("rewrite context skipped: an earlier dictation into the same app was still finishing "
                                 "at key-down (")
                  + QString::number(preceding->size()) + QStringLiteral(" chars)"));
        preceding.reset();
    }
    CleanupPipeline::Request request;
    request.raw = input.raw;
    request.mode = input.mode;
    request.rewritePromptOverride = input.rewritePromptOverride;
    request.precedingText = preceding;
    request.bundleID = input.bundleID;
    request.vocabulary = input.vocabulary;
    request.snapshotIdentity
        = CleanupPipeline::snapshotIdentity(settings, input.vocabulary.value_or(settings.dictionaryTerms()));
    return request;
}

Result traced(const CleanupPipeline::Outcome& outcome, DictationMode mode, bool hasVyn)
{
    Result result;
    const bool layoutIntent = outcome.route == QStringLiteral("layout-intent");
    if (outcome.fastPath)
        result.route = PhaseRoute::fast;
    else if (outcome.note.startsWith(QStringLiteral("early blocks=")))
        result.route = PhaseRoute::blocks;
    else if (mode == DictationMode::clean)
        result.route = PhaseRoute::light;
    else
        result.route = layoutIntent ? PhaseRoute::writerLayout : PhaseRoute::writer;
    if (mode == DictationMode::rewrite)
        result.formerlyFast = layoutIntent;
    if (hasVyn) {
        const QStringList tags = outcome.layout.value_or(QString()).split(u' ', Qt::SkipEmptyParts);
        result.vynExcluded = tags.contains(QStringLiteral("vyn-excluded"));
    }
    result.text = {outcome.text, outcome.usedLLM, outcome.note, outcome.lastError};
    return result;
}

QCoro::Task<std::optional<Result>> run(Input input, const Settings& settings, std::function<bool()> owned,
                                       CancellationToken token)
{
    const CleanupPipeline::Request cleanupRequest = request(input, settings);
    if (input.overlapStarted)
        input.overlapStarted();
    std::optional<CleanupPipeline::Outcome> outcome;
    if (input.early) {
        auto finalizing = input.early->finalize(cleanupRequest, token);
        outcome = co_await finalizing;
        if (input.overlapEnded)
            input.overlapEnded(input.early->finalizeDecision());
    } else if (input.overlapEnded) {
        input.overlapEnded(PhaseOverlapDecision::none());
    }
    if (!stillOwned(owned, token))
        co_return std::nullopt;
    if (!outcome) {
        LongTextProcessing::Tuning tuning;
        tuning.callObserver = input.callObserver;
        LongTextProcessing::RunEnvironment environment;
        environment.clock = input.clock;
        environment.call.cancellation = token;
        std::optional<QString> failure;
        try {
            auto cleaning = CleanupPipeline::run(cleanupRequest, settings, input.client, tuning, input.vyn, {},
                                                 input.progress, environment);
            outcome = co_await cleaning;
        } catch (...) {
            failure = ErrorText::userTextOf(std::current_exception());
        }
        if (!stillOwned(owned, token))
            co_return std::nullopt;
        if (failure)
            co_return fallback(input, settings, *failure);
    }
    if (input.outcomeObserver)
        input.outcomeObserver(*outcome);
    co_return traced(*outcome, input.mode, input.vyn != nullptr);
}
}
