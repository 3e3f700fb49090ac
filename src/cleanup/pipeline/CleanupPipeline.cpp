#include "cleanup/pipeline/CleanupPipeline.h"

#include "cleanup/prompts/CleanupPrompt.h"
#include "cleanup/prompts/SavedStylePrecedence.h"
#include "product/Settings.h"

namespace CleanupPipeline {

CleanupContext context(const Request& request, const Settings& settings)
{
    CleanupContext c;
    c.precedingText = request.precedingText;
    c.dictionary = request.vocabulary.value_or(settings.dictionaryTerms());
    c.chineseVariant = settings.chineseVariant();
    c.allowFormatting = settings.allowFormatting();
    c.spokenCommands = settings.spokenCommands();
    c.cjkSpacing = settings.cjkSpacing();
    c.customInstructions = settings.customInstructions();
    c.replacements = settings.replacements();
    c.rewriteStyle = request.mode == DictationMode::rewrite ? RewriteStyle::full : RewriteStyle::light;
    c.rewritePromptOverride = SavedStylePrecedence::labelled(request.rewritePromptOverride);
    c.compact = settings.compactPrompt() && request.mode == DictationMode::clean;
    c.appCategory = AppCategories::fromBundleID(request.bundleID);
    c.continuesSentence
        = request.continuesSentence || CleanupPrompt::continuesUnfinishedSentence(request.precedingText);
    c.languages = settings.dictationLanguages();
    return c;
}
}

#include "cleanup/prompts/PromptOverrides.h"
#include "cleanup/rules/CleanupPolicy.h"
#include "cleanup/rules/LocalCleanup.h"
#include "layout/LayoutIntent.h"
#include "layout/LayoutPreference.h"
#include "layout/ParagraphLayout.h"
#include "product/Replacements.h"
#include "textrules/CleanupLanguagePolicy.h"
#include "textrules/EnumerationCues.h"
#include "textrules/ListPunctuation.h"
#include "textrules/SignOffPunctuation.h"

#include <algorithm>

namespace CleanupPipeline {

namespace {

bool isBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

// The rewrite policy's answer for a short rewrite request with no style or
// instructions of the user's, or nothing when such a request must go to the
// model whatever its text says. The fast path and the layout route ask the
// same question.
std::optional<CleanupPolicy::Decision> shortRewriteDecision(const Request& request, const Settings& settings)
{
    if (request.mode != DictationMode::rewrite || !request.allowFastPath)
        return std::nullopt;
    if (!CleanupLanguagePolicy::permitsWordRemoval(request.raw, settings.dictationLanguages()))
        return std::nullopt;
    if (!settings.skipLLMWhenClean() || !isBlank(request.rewritePromptOverride)
        || !isBlank(settings.customInstructions()))
        return std::nullopt;
    if (CleanupPolicy::tokenEstimate(request.raw) > rewriteFastPathTokenLimit)
        return std::nullopt;
    return CleanupPolicy::decideForRewrite(request.raw, settings.cjkSpacing(), settings.spokenCommands(),
                                           AppCategories::fromBundleID(request.bundleID));
}

}

std::optional<QString> fastPath(const Request& request, const Settings& settings)
{
    if (!request.allowFastPath)
        return std::nullopt;
    if (!CleanupLanguagePolicy::permitsWordRemoval(request.raw, settings.dictationLanguages()))
        return std::nullopt;
    switch (request.mode) {
    case DictationMode::rewrite: {
        const auto decision = shortRewriteDecision(request, settings);
        if (decision && !decision->needsModel)
            return QStringLiteral("already clean, no LLM");
        return std::nullopt;
    }
    case DictationMode::clean:
        if (settings.skipLLMForShort() && LocalCleanup::isShort(request.raw)
            && !EnumerationCues::hasExplicitEnumeration(request.raw))
            return QStringLiteral("short, no LLM");
        if (settings.skipLLMWhenClean()
            && !CleanupPolicy::decide(request.raw, settings.cjkSpacing(), settings.spokenCommands()).needsModel)
            return QStringLiteral("already clean, no LLM");
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

std::optional<QString> layoutRoute(const Request& request, const Settings& settings)
{
    const auto decision = shortRewriteDecision(request, settings);
    if (decision && decision->reason == QStringLiteral("layout intent"))
        return QStringLiteral("layout-intent");
    return std::nullopt;
}

QCoro::Task<Outcome> run(Request request, const Settings& settings, std::shared_ptr<const LLMClient> client,
                         LongTextProcessing::Tuning tuning, std::shared_ptr<VynDeciding> vyn,
                         LongTextProcessing::InspectSection inspectSection, LongTextProcessing::Progress progress,
                         LongTextProcessing::RunEnvironment environment)
{
    const bool cjkSpacing = settings.cjkSpacing();
    const AppCategory category = AppCategories::fromBundleID(request.bundleID);
    const auto rules = settings.replacements();
    const QString reference = Replacements::apply(rules, request.raw);

    if (const auto reason = fastPath(request, settings)) {
        QString text = LocalCleanup::light(request.raw, cjkSpacing, category, settings.dictationLanguages());
        text = LocalCleanup::finalQuotes(text, reference, category);
        Outcome outcome;
        outcome.text = Replacements::apply(rules, text);
        outcome.note = *reason;
        outcome.fastPath = true;
        co_return outcome;
    }

    // A rewrite's layout is judged against what the whole transcript asked
    // for, never against a caller's guess.
    if (request.mode == DictationMode::rewrite)
        tuning.layoutIntent = LayoutIntent::analyze(request.raw);
    if (request.mode == DictationMode::rewrite && vyn) {
        tuning.vyn = vyn;
        tuning.vynRouting = settings.skipLLMWhenClean();
    }
    // Everything the run reads of the settings is read before its first wait:
    // one request sees one snapshot of them, whatever changes meanwhile.
    const CleanupContext ctx = context(request, settings);
    const std::optional<QString> route = layoutRoute(request, settings);
    auto sectioned = LongTextProcessing::cleanup(request.raw, ctx, settings, std::move(client), std::move(tuning),
                                                 std::move(inspectSection), std::move(progress), environment);
    const LongTextProcessing::CleanupResult result = co_await sectioned;

    QString text = LocalCleanup::normalize(result.text, cjkSpacing, AppCategories::isLiteral(category));
    text = LocalCleanup::finalQuotes(text, reference, category);
    if (!AppCategories::isLiteral(category)) {
        const bool userControlsLayout = request.mode == DictationMode::rewrite
            && LayoutPreference::userControlsLayout({ctx.rewritePromptOverride, ctx.customInstructions,
                                                     PromptOverrides::fullRewrite()});
        text = ListPunctuation::apply(text);
        if (!userControlsLayout)
            text = ParagraphLayout::separatingListIntro(text);
        text = SignOffPunctuation::apply(text);
    }
    text = Replacements::apply(rules, text);

    Outcome outcome;
    outcome.text = text;
    outcome.usedLLM = result.usedLLM;
    outcome.note = QStringLiteral("cleanup tiers ") + result.tierSummary() + QStringLiteral(" original sections=")
        + QString::number(result.guardFallbackCount) + QStringLiteral(" provider fallback sections=")
        + QString::number(result.providerFallbackCount());
    QStringList labels;
    if (result.layoutCheck)
        labels.append(*result.layoutCheck);
    if (!result.sections.isEmpty() && result.sections.front().layoutHint)
        labels.append(QStringLiteral("hint:") + *result.sections.front().layoutHint);
    if (std::any_of(result.sections.begin(), result.sections.end(),
                    [](const auto& report) { return report.layoutRoute == QStringLiteral("vyn-excluded"); }))
        labels.append(QStringLiteral("vyn-excluded"));
    if (!labels.isEmpty())
        outcome.layout = labels.join(QLatin1Char(' '));
    outcome.lastError = result.lastError;
    outcome.result = result;
    outcome.route = route;
    co_return outcome;
}

}
