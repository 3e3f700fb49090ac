#include "cli/CleanupBatchEvaluation.h"

#include "cleanup/early/EarlyCleanupCoordinator.h"
#include "cleanup/pipeline/SectionConstants.h"
#include "cleanup/prompts/SavedStylePrecedence.h"
#include "cleanup/rules/AppCategory.h"
#include "cli/CleanupCLI.h"
#include "cli/StylePlacementProbe.h"
#include "core/error/ErrorText.h"
#include "core/time/LiveClock.h"
#include "layout/ParagraphLayout.h"
#include "product/ChineseVariant.h"
#include "product/Settings.h"

#include <QJsonArray>

namespace CleanupCLI {

namespace {

QJsonValue optionalText(const std::optional<QString>& text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

qint64 millisecondsSince(Clock& clock, Clock::Duration started)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(clock.uptime() - started).count();
}

// The tier that best names the whole item: the most local tier any of its
// sections needed.
QString itemTier(const QStringList& tiers)
{
    for (const QString& tier : {QStringLiteral("local"), QStringLiteral("raw"), QStringLiteral("light"),
                                QStringLiteral("clean"), LongTextProcessing::vynLocalTier, QStringLiteral("rewrite")}) {
        if (tiers.contains(tier))
            return tier;
    }
    return QStringLiteral("none");
}

void addOutcome(QJsonObject& record, const CleanupPipeline::Outcome& outcome, const QString& raw)
{
    QStringList tiers;
    QJsonArray reasons;
    QJsonArray verifierReplies;
    QJsonArray sections;
    QJsonArray hedges;
    QJsonArray decisions;
    if (outcome.result) {
        for (const auto& section : outcome.result->sections) {
            tiers.append(section.tier);
            reasons.append(section.reason);
            if (section.verifierReply)
                verifierReplies.append(*section.verifierReply);
            sections.append(QJsonObject::fromVariantMap(section.dictionary()));
            for (const QString& hedge : section.hedges)
                hedges.append(hedge);
            if (section.decision)
                decisions.append(*section.decision);
        }
    }
    if (outcome.fastPath)
        tiers = QStringList{QStringLiteral("fast-path")};
    record.insert(QStringLiteral("final"), outcome.text);
    record.insert(QStringLiteral("fastPath"), outcome.fastPath);
    record.insert(QStringLiteral("note"), outcome.note);
    record.insert(QStringLiteral("usedLLM"), outcome.usedLLM);
    record.insert(QStringLiteral("tiers"), QJsonArray::fromStringList(tiers));
    record.insert(QStringLiteral("itemTier"), outcome.fastPath ? QStringLiteral("fast-path") : itemTier(tiers));
    record.insert(QStringLiteral("reasons"), reasons);
    record.insert(QStringLiteral("verifierReplies"), verifierReplies);
    record.insert(QStringLiteral("sections"), sections);
    record.insert(QStringLiteral("identicalToRaw"), outcome.text == raw);
    record.insert(QStringLiteral("requiresRecovery"), outcome.requiresRecovery());
    record.insert(QStringLiteral("hedges"), hedges);
    record.insert(QStringLiteral("decisions"), decisions);
    record.insert(QStringLiteral("error"), optionalText(outcome.lastError));
    const QJsonObject layout = layoutFields(outcome);
    for (auto it = layout.begin(); it != layout.end(); ++it)
        record.insert(it.key(), it.value());
}

}

std::shared_ptr<Settings> itemSettings(const Item& item, Settings& base)
{
    QJsonObject overrides;
    if (item.customInstructions)
        overrides.insert(QStringLiteral("customInstructions"), *item.customInstructions);
    if (item.languages)
        overrides.insert(QStringLiteral("dictationLanguages"), QJsonArray::fromStringList(*item.languages));
    if (item.chineseVariant && fromRaw<ChineseVariant>(*item.chineseVariant))
        overrides.insert(QStringLiteral("chineseVariant"), *item.chineseVariant);
    if (item.profileTerms)
        overrides.insert(QStringLiteral("dictionaryText"), item.profileTerms->join(QLatin1Char('\n')));
    if (overrides.isEmpty())
        return std::shared_ptr<Settings>(&base, [](Settings*) {});
    // The item's run may end on the network thread; a QObject is deleted on
    // its own thread.
    return std::shared_ptr<Settings>(base.evaluationSnapshot(overrides).release(),
                                     [](Settings* settings) { settings->deleteLater(); });
}

CleanupPipeline::Request itemRequest(const Item& item, DictationMode mode, const Options& options,
                                     const Settings& settings)
{
    CleanupPipeline::Request request;
    request.raw = item.raw;
    request.mode = mode;
    request.rewritePromptOverride = item.rewritePromptOverride.value_or(settings.rewritePromptOverride());
    request.precedingText = item.precedingText;
    request.bundleID = item.app ? item.app : options.bundleID;
    request.continuesSentence = options.continues || item.continues;
    request.allowFastPath = options.fastPath;
    return request;
}

QJsonObject layoutFields(const CleanupPipeline::Outcome& outcome)
{
    QJsonValue layoutCheck(QJsonValue::Null);
    QJsonValue layoutHint(QJsonValue::Null);
    bool vynExcluded = false;
    if (outcome.result) {
        layoutCheck = optionalText(outcome.result->layoutCheck);
        if (!outcome.result->sections.isEmpty())
            layoutHint = optionalText(outcome.result->sections.first().layoutHint);
        for (const auto& section : outcome.result->sections)
            vynExcluded = vynExcluded || section.layoutRoute == QStringLiteral("vyn-excluded");
    }
    return {{QStringLiteral("layoutRoute"), optionalText(outcome.route)},
            {QStringLiteral("layoutCheck"), layoutCheck},
            {QStringLiteral("layoutHint"), layoutHint},
            {QStringLiteral("vynExcluded"), vynExcluded}};
}

// The early cleanup a dictation of this transcript would have had: its
// sentences arrive one by one as stable text, then the release asks the
// coordinator for a result. Records "earlyBlocks", and "earlyReleaseMs" and
// "earlyUsed" when the early result is used.
QCoro::Task<std::optional<CleanupPipeline::Outcome>>
rehearseEarlyCleanup(CleanupPipeline::Request request, DictationMode mode, std::shared_ptr<Settings> settings,
                     std::shared_ptr<const LLMClient> client, LongTextProcessing::Tuning tuning,
                     std::shared_ptr<VynDeciding> vyn, Clock& clock, QJsonObject& record, CancellationToken cancel)
{
    EarlyCleanupCoordinator::Setup setup;
    setup.mode = mode;
    setup.rewritePromptOverride = request.rewritePromptOverride;
    setup.settings = settings.get();
    setup.context = [bundleID = request.bundleID] { return EarlyCleanupCoordinator::Context{std::nullopt, bundleID}; };
    setup.runner = [settings, client, tuning, vyn](CleanupPipeline::Request work, EarlyCleanupCoordinator::Kind kind,
                                                   CancellationToken token) {
        LongTextProcessing::RunEnvironment environment;
        environment.call.cancellation = std::move(token);
        return CleanupPipeline::run(std::move(work), *settings, client, EarlyCleanupCoordinator::tuning(kind, tuning),
                                    vyn, {}, {}, environment);
    };
    EarlyCleanupCoordinator coordinator(std::move(setup));
    // The batch cancels on the main thread, where the coordinator lives.
    const CancellationRegistration cancelled = cancel.onCancel([&coordinator] { coordinator.cancel(); });

    const QStringList sentences = ParagraphLayout::split(request.raw);
    QString stable;
    for (qsizetype k = 0; k + 1 < sentences.size(); ++k) {
        stable += sentences.at(k);
        coordinator.stableTextArrived(stable.trimmed());
    }
    co_await coordinator.settle();
    record.insert(QStringLiteral("earlyBlocks"), int(coordinator.dispatchedBlocks().size()));

    const Clock::Duration released = clock.uptime();
    std::optional<CleanupPipeline::Outcome> outcome = co_await coordinator.finalize(std::move(request), cancel);
    if (outcome) {
        record.insert(QStringLiteral("earlyReleaseMs"), millisecondsSince(clock, released));
        record.insert(QStringLiteral("earlyUsed"), true);
    }
    co_return outcome;
}

QCoro::Task<QJsonObject> evaluate(Item item, DictationMode mode, Options options, std::shared_ptr<Settings> base,
                                  std::shared_ptr<const LLMClient> client, std::shared_ptr<VynDeciding> vyn,
                                  bool layoutHint, CancellationToken token)
{
    Clock& clock = LiveClock::shared();
    const Clock::Duration started = clock.uptime();
    const std::shared_ptr<Settings> settings = itemSettings(item, *base);
    const QString style = item.rewritePromptOverride.value_or(settings->rewritePromptOverride());
    const bool styleSet = !style.trimmed().isEmpty();
    const std::optional<QString> app = item.app ? item.app : options.bundleID;

    QJsonObject record{
        {QStringLiteral("id"), item.id},
        {QStringLiteral("raw"), item.raw},
        {QStringLiteral("app"), optionalText(app)},
        {QStringLiteral("appCategory"), rawValue(AppCategories::fromBundleID(app))},
        {QStringLiteral("rewritePromptOverrideSet"), styleSet},
    };
    if (mode == DictationMode::verbatim || !client) {
        record.insert(QStringLiteral("final"), item.raw);
        record.insert(QStringLiteral("fastPath"), true);
        record.insert(QStringLiteral("tiers"), QJsonArray());
        record.insert(QStringLiteral("itemTier"), QStringLiteral("verbatim"));
        record.insert(QStringLiteral("totalMs"), 0);
        record.insert(QStringLiteral("identicalToRaw"), true);
        record.insert(QStringLiteral("error"), QJsonValue::Null);
        record.insert(QStringLiteral("rewriteStyleAttemptedPlacement"),
                      styleSet ? QStringLiteral("no-writer") : QStringLiteral("none"));
        record.insert(QStringLiteral("rewriteStyleAttemptedCount"), 0);
        record.insert(QStringLiteral("rewriteStyleOtherRoleMarkerAttempts"), 0);
        co_return record;
    }

    const auto probe = std::make_shared<StylePlacementProbe>(
        client, styleSet ? SavedStylePrecedence::labelled(style) : QString(), mode == DictationMode::rewrite);
    LongTextProcessing::Tuning tuning;
    tuning.hedging = options.hedging;
    tuning.repair = options.repair;
    tuning.layoutHint = layoutHint;
    CleanupPipeline::Request request = itemRequest(item, mode, options, *settings);
    try {
        std::optional<CleanupPipeline::Outcome> early;
        if (options.simulateEarly)
            early = co_await rehearseEarlyCleanup(request, mode, settings, probe, tuning, vyn, clock, record, token);
        if (early) {
            addOutcome(record, *early, item.raw);
        } else {
            LongTextProcessing::RunEnvironment environment;
            environment.call.cancellation = token;
            auto running = CleanupPipeline::run(std::move(request), *settings, probe, std::move(tuning), vyn, {}, {},
                                                std::move(environment));
            const CleanupPipeline::Outcome outcome = co_await running;
            addOutcome(record, outcome, item.raw);
        }
    } catch (...) {
        record.insert(QStringLiteral("final"), item.raw);
        record.insert(QStringLiteral("fastPath"), false);
        record.insert(QStringLiteral("tiers"), QJsonArray());
        record.insert(QStringLiteral("itemTier"), QStringLiteral("error"));
        record.insert(QStringLiteral("error"), ErrorText::userTextOf(std::current_exception()));
    }

    const int writerAttempts = probe->attemptedFullWriterCount();
    record.insert(QStringLiteral("rewriteStyleAttemptedCount"), writerAttempts);
    record.insert(QStringLiteral("rewriteStyleOtherRoleMarkerAttempts"), probe->otherRoleMarkerAttempts());
    QString placement = QStringLiteral("none");
    if (styleSet && mode == DictationMode::rewrite)
        placement = writerAttempts < 1 ? QStringLiteral("not-attempted") : QStringLiteral("attempted");
    else if (styleSet)
        placement = QStringLiteral("not-full");
    record.insert(QStringLiteral("rewriteStyleAttemptedPlacement"), placement);
    record.insert(QStringLiteral("totalMs"), millisecondsSince(clock, started));
    co_return record;
}

}
