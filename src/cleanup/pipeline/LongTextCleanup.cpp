#include "cleanup/pipeline/LongTextCleanup.h"

#include "cleanup/pipeline/CleanupModelSource.h"
#include "cleanup/pipeline/CleanupOptions.h"
#include "cleanup/pipeline/LightSection.h"
#include "cleanup/pipeline/RewriteAttempt.h"
#include "cleanup/pipeline/SectionConstants.h"
#include "cleanup/pipeline/SectionJoining.h"
#include "cleanup/pipeline/SectionSplitting.h"
#include "cleanup/prompts/CleanupPrompt.h"
#include "cleanup/prompts/PromptOverrides.h"
#include "cleanup/rules/AppCategory.h"
#include "cleanup/rules/LocalCleanup.h"
#include "core/async/CancellationSource.h"
#include "core/error/CancellationError.h"
#include "core/error/ErrorText.h"
#include "layout/LayoutPreference.h"
#include "layout/LayoutStructure.h"
#include "layout/ParagraphLayout.h"
#include "llm/LLMClient.h"
#include "llm/TimedLLMClient.h"
#include "product/GuardStrictness.h"
#include "product/ModelTimeout.h"
#include "product/PipelineLog.h"
#include "product/Replacements.h"
#include "product/Settings.h"
#include "textrules/DictationPunctuation.h"
#include "textrules/MixedLanguageGuard.h"

#include <algorithm>
#include <exception>

namespace LongTextProcessing {

namespace {

using SectionTask = QCoro::Task<SectionResult>;

struct Run {
    QStringList sections;
    bool full = false;
    CleanupContext context;
    CleanupOptions options;
    std::shared_ptr<const LLMClient> client;
    const FullSectionOperations* operations = nullptr;

    QString localFallback(int i) const
    {
        if (!full)
            return sections.at(i);
        return LocalCleanup::fullRewriteFallback(Replacements::apply(context.replacements, sections.at(i)),
                                                 context.cjkSpacing, context.appCategory, context.languages);
    }
    SectionReport builtReport(int i, const QString& reason) const
    {
        SectionReport report;
        report.index = i + 1;
        report.tier = full ? QStringLiteral("local") : QStringLiteral("raw");
        report.reason = reason;
        return report;
    }
    SectionTask clean(int i, CleanupContext ctx, std::optional<QString> preceding, CleanupOptions sectionOptions) const
    {
        if (full)
            return cleanFullSection(i, sections.at(i), std::move(ctx), std::move(preceding), std::move(sectionOptions),
                                    client, *operations);
        return cleanLightSection(i, sections.at(i), std::move(ctx), std::move(preceding), std::move(sectionOptions),
                                 client);
    }
};

LayoutPreference::Request layoutPreference(const CleanupContext& context)
{
    return {context.rewritePromptOverride, context.customInstructions, PromptOverrides::fullRewrite()};
}

// What the layout repairs need to know of the target application.
LayoutStructure::Target layoutTarget(AppCategory category)
{
    LayoutStructure::Target target;
    target.assistant = category == AppCategory::aiAssistant;
    target.letterLayout = category == AppCategory::email || category == AppCategory::other;
    return target;
}

// The layout of one accepted rewrite is checked against the spoken intent
// only when that rewrite alone makes the text: several sections, a fallback,
// a continued sentence, a spoken break or the user's own layout leave the
// text's layout to others.
bool checksLayout(const Tuning& tuning, int count, int fallbacks, const QList<SectionReport>& reports,
                  const CleanupContext& context, const QString& source, bool userControlsLayout)
{
    return tuning.layoutFixer && tuning.layoutIntent && count == 1 && fallbacks == 0
        && reports.front().tier == QStringLiteral("rewrite") && !context.continuesSentence
        && !ParagraphLayout::hasSpokenBreak(source) && !userControlsLayout;
}

QStringList vocabularyOf(const CleanupContext& context)
{
    QStringList vocabulary = context.dictionary;
    for (const auto& rule : context.replacements)
        if (!vocabulary.contains(rule.written))
            vocabulary.append(rule.written);
    return vocabulary;
}

// Two sections side by side; if either throws, the other is cancelled and
// awaited before the error goes on.
QCoro::Task<QList<SectionResult>> cleanPair(const Run& run, int i, CleanupContext first,
                                            std::optional<QString> preceding)
{
    CancellationSource sources[2]{CancellationSource(run.options.cancellation()),
                                  CancellationSource(run.options.cancellation())};
    CleanupContext second = run.context;
    second.precedingText = std::nullopt;
    second.continuesSentence = false;
    std::optional<SectionResult> results[2];
    std::exception_ptr firstError;
    const auto settle = [&](int slot, SectionTask task) -> QCoro::Task<void> {
        try {
            results[slot] = co_await task;
        } catch (...) {
            if (!firstError)
                firstError = std::current_exception();
            sources[1 - slot].cancel();
        }
    };
    auto a = settle(
        0, run.clean(i, std::move(first), std::move(preceding), run.options.withCancellation(sources[0].token())));
    auto b = settle(
        1, run.clean(i + 1, std::move(second), std::nullopt, run.options.withCancellation(sources[1].token())));
    co_await a;
    co_await b;
    if (firstError)
        std::rethrow_exception(firstError);
    co_return QList<SectionResult>{*results[0], *results[1]};
}

}

QCoro::Task<CleanupResult> cleanup(QString text, CleanupContext context, const Settings& settings,
                                   std::shared_ptr<const LLMClient> client, Tuning tuning,
                                   InspectSection inspectSection, Progress progress, RunEnvironment environment)
{
    if (context.languages.isEmpty())
        context.languages = settings.dictationLanguages();
    const QString source = DictationPunctuation::formatSpokenAddresses(text);
    Run run;
    run.sections = chunks(source, sectionCharacterLimit);
    run.full = context.rewriteStyle == RewriteStyle::full;
    run.context = context;
    run.operations = environment.operations ? environment.operations : &fullSectionOperations();
    const int count = int(run.sections.size());

    std::optional<QString> noModel;
    if (!client) {
        try {
            client = CleanupModelSource::make(settings);
        } catch (...) {
            noModel = ErrorText::userTextOf(std::current_exception());
        }
    }
    if (noModel) {
        CleanupResult none;
        QStringList outputs;
        for (int i = 0; i < count; ++i) {
            outputs.append(run.localFallback(i));
            none.sections.append(run.builtReport(i, QStringLiteral("provider-error")));
        }
        none.text = run.full ? join(outputs, run.sections, {}) : source;
        none.fallbackCount = count;
        none.lastError = noModel;
        co_return none;
    }
    client = timed(std::move(client), tuning.callObserver);
    const Clock::Duration modelTimeout = ModelTimeout::orDefault(settings);
    if (client->isAccountService())
        tuning = tuning.forAccountService(modelTimeout);
    run.client = client;

    CleanupOptions& options = run.options;
    options.timeout = std::max<Clock::Duration>(std::chrono::seconds(15), modelTimeout);
    options.skipVerifierWhenVerbatim = tuning.skipVerifierWhenVerbatim.value_or(settings.skipVerifierWhenVerbatim());
    options.guardThreshold = tuning.guardThreshold.value_or(threshold(settings.guardStrictness()));
    options.interactive = tuning.interactive.value_or(run.full && count == 1);
    options.vocabulary = vocabularyOf(context);
    options.hedge
        = tuning.hedging.value_or(true) && options.interactive && count == 1 && client->supportsConcurrentRequests();
    options.sectionCount = count;
    options.tuning = std::move(tuning);
    options.clock = environment.clock;
    options.call = environment.call;
    const CancellationToken& token = options.cancellation();

    QStringList outputs;
    QList<SectionReport> reports;
    QSet<int> accepted;
    int usedModel = 0;
    int fallbacks = 0;
    int guardFallbacks = 0;
    std::optional<QString> lastError;

    if (count > 0)
        token.throwIfCancelled();
    int i = 0;
    while (i < count) {
        std::optional<QString> preceding;
        bool continues = false;
        if (i == 0) {
            preceding = context.precedingText;
            continues = context.continuesSentence;
        } else {
            if (!startsParagraph(i, run.sections))
                preceding = outputs.back();
            continues = CleanupPrompt::continuesUnfinishedSentence(preceding);
        }
        const int step
            = client->supportsConcurrentRequests() && i + 1 < count && startsParagraph(i + 1, run.sections) ? 2 : 1;
        if (progress)
            progress(i + step, count);
        CleanupContext sectionContext = context;
        sectionContext.precedingText = preceding;
        sectionContext.continuesSentence = continues;

        QList<SectionResult> batch;
        if (step == 1) {
            auto one = run.clean(i, std::move(sectionContext), preceding, options);
            batch.append(co_await one);
        } else {
            auto two = cleanPair(run, i, std::move(sectionContext), preceding);
            batch = co_await two;
        }
        token.throwIfCancelled();

        bool failed = false;
        for (const auto& result : batch) {
            const int k = result.index;
            if (failed) {
                outputs.append(run.localFallback(k));
                reports.append(run.builtReport(k, QStringLiteral("skipped after provider failure")));
                ++fallbacks;
                continue;
            }
            if (result.proposed && inspectSection)
                inspectSection(k + 1, run.sections.at(k), *result.proposed, result.accepted, result.report.reason);
            outputs.append(result.output);
            reports.append(result.report);
            if (result.usedModel)
                ++usedModel;
            if (result.accepted) {
                accepted.insert(k);
            } else {
                ++fallbacks;
                if (result.guardFallback)
                    ++guardFallbacks;
            }
            if (result.error) {
                lastError = result.error;
                failed = true;
            }
        }
        const int next = i + step;
        if (next >= count)
            break;
        token.throwIfCancelled();
        if (failed) {
            for (int k = next; k < count; ++k) {
                outputs.append(run.localFallback(k));
                reports.append(run.builtReport(k, QStringLiteral("skipped after provider failure")));
                ++fallbacks;
            }
            break;
        }
        i = next;
    }

    // Finishing.
    const bool paragraphs = run.full && options.tuning.paragraphs && !AppCategories::isLiteral(context.appCategory);
    const bool prose = context.appCategory != AppCategory::email;
    const bool userControlsLayout = LayoutPreference::userControlsLayout(layoutPreference(context));
    CleanupResult result;
    result.text = (fallbacks == count && !run.full) ? source : join(outputs, run.sections, accepted);
    bool integrityPassed = true;
    if (usedModel > 0) {
        const QString preparedSource = Replacements::apply(context.replacements, source);
        const QString preparedJoined = Replacements::apply(context.replacements, result.text);
        integrityPassed = DictationPunctuation::preservesLiterals(preparedSource, preparedJoined)
            && MixedLanguageGuard::preservesEnglishWords(preparedSource, preparedJoined);
    }
    if (!integrityPassed) {
        PipelineLog::info(QStringLiteral("Joined cleanup retained its original: cross-section literal or "
                                         "mixed-language integrity check rejected"));
        if (run.full) {
            QStringList fallbackOutputs;
            for (int k = 0; k < count; ++k)
                fallbackOutputs.append(run.localFallback(k));
            result.text = join(fallbackOutputs, run.sections, {});
        } else {
            result.text = source;
        }
        for (auto& report : reports) {
            if (report.tier == QStringLiteral("raw"))
                continue;
            report.tier = run.full ? QStringLiteral("local") : QStringLiteral("raw");
            report.reason = QStringLiteral("joined integrity check");
        }
        guardFallbacks += count - fallbacks;
        fallbacks = count;
        usedModel = 0;
        if (paragraphs && !userControlsLayout)
            result.text = ParagraphLayout::apply(result.text, prose, source, true);
    } else if (paragraphs) {
        if (checksLayout(options.tuning, count, fallbacks, reports, context, source, userControlsLayout)) {
            const auto checked = LayoutStructure::apply(result.text, Replacements::apply(context.replacements, source),
                                                        *options.tuning.layoutIntent, layoutTarget(context.appCategory),
                                                        context.dictionary);
            result.text = checked.text;
            result.layoutCheck = checked.check.slug();
        }
        if (!userControlsLayout) {
            const QString laidOut = ParagraphLayout::apply(result.text, prose, source, true);
            if (laidOut != result.text) {
                const auto parts = laidOut.split(QStringLiteral("\n\n")).size();
                PipelineLog::info(parts < 2 ? QStringLiteral("Cleanup paragraphs: short message joined into one")
                                            : QStringLiteral("Cleanup paragraphs: ") + QString::number(parts)
                                          + QStringLiteral(" paragraphs added"));
                result.text = laidOut;
            }
        }
    }
    result.usedLLM = usedModel > 0;
    result.fallbackCount = fallbacks;
    result.guardFallbackCount = guardFallbacks;
    result.lastError = lastError;
    result.sections = reports;
    co_return result;
}

}
