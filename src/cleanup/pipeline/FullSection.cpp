#include "cleanup/pipeline/FullSection.h"

#include "cleanup/pipeline/SectionConstants.h"
#include "cleanup/pipeline/SectionDeadlines.h"
#include "cleanup/prompts/PromptOverrides.h"
#include "cleanup/rules/LocalCleanup.h"
#include "core/async/Sleep.h"
#include "core/async/TaskGroup.h"
#include "core/error/CancellationError.h"
#include "layout/LayoutHint.h"
#include "llm/LLMClient.h"
#include "llm/VynDeciding.h"
#include "llm/VynEditRouter.h"
#include "product/PipelineLog.h"
#include "product/Replacements.h"

#include <variant>

namespace LongTextProcessing {

namespace {

struct RewriteEvent {
    Attempt attempt;
};
struct LightEvent {
    Attempt attempt;
};
struct RouterEvent {
    std::optional<double> probability;
    qint64 ms = 0;
};
struct LightDelayElapsed { };
using TierEvent = std::variant<RewriteEvent, LightEvent, RouterEvent, LightDelayElapsed>;

LayoutHint::Hint layoutNote(const CleanupContext& ctx, const CleanupOptions& options)
{
    LayoutHint::Request request;
    request.layoutHint = options.tuning.layoutHint;
    request.hasFirstRewriteClient = options.tuning.firstRewriteClient != nullptr;
    request.fullRewrite = ctx.rewriteStyle == RewriteStyle::full;
    request.literalCategory = AppCategories::isLiteral(ctx.appCategory);
    request.otherCategory = ctx.appCategory == AppCategory::other;
    request.continuesSentence = ctx.continuesSentence;
    request.sections = options.sectionCount;
    request.preference.rewritePromptOverride = ctx.rewritePromptOverride;
    request.preference.customInstructions = ctx.customInstructions;
    request.preference.fullRewriteOverride = PromptOverrides::fullRewrite();
    return LayoutHint::make(options.tuning.layoutIntent, request);
}

QStringList renamedHedges(const QStringList& hedges, const QString& prefix)
{
    QStringList renamed;
    for (const auto& hedge : hedges)
        renamed.append(hedge.startsWith(QStringLiteral("call:")) ? prefix + hedge.mid(5) : hedge);
    return renamed;
}

QString ms(qint64 value)
{
    return QString::number(value) + QStringLiteral("ms");
}

QString probabilityText(double probability)
{
    return QString::asprintf("%.2f", probability);
}

QString sectionLine(int number, const QString& tier, const Attempt& rewrite, const Attempt& light, bool lightRace,
                    const std::optional<double>& probability, const std::optional<qint64>& routerMs,
                    const QStringList& hedges)
{
    QString line = QStringLiteral("Cleanup section ") + QString::number(number) + QStringLiteral(": tier=") + tier
        + QStringLiteral(" reason=") + rewrite.reason;
    if (rewrite.callMs)
        line += QStringLiteral(" rewrite=") + ms(*rewrite.callMs);
    if (rewrite.verifierMs)
        line += QStringLiteral(" verifier=") + ms(*rewrite.verifierMs);
    if (rewrite.decision)
        line += QStringLiteral(" decision=") + *rewrite.decision;
    if (rewrite.vynCheck) {
        line += QStringLiteral(" vyn=") + *rewrite.vynCheck;
        if (rewrite.vynMs)
            line += QLatin1Char(' ') + ms(*rewrite.vynMs);
    }
    if (const auto& repair = rewrite.repair) {
        line += QStringLiteral(" repair=") + repair->status;
        if (repair->callMs)
            line += QLatin1Char(' ') + ms(*repair->callMs);
        if (repair->reason && *repair->reason != repair->status)
            line += QStringLiteral(" (") + *repair->reason + QLatin1Char(')');
        if (repair->verifierMs)
            line += QStringLiteral(" repair-verifier=") + ms(*repair->verifierMs);
        if (repair->trigger != rewrite.reason)
            line += QStringLiteral(" trigger=") + repair->trigger;
    }
    if (probability)
        line += QStringLiteral(" needs_edit=") + probabilityText(*probability) + QStringLiteral(" router=")
            + ms(routerMs.value_or(0));
    if (!hedges.isEmpty())
        line += QStringLiteral(" hedged=") + hedges.join(QLatin1Char(','));
    if (lightRace) {
        line += QStringLiteral(" light=") + rawValue(light.status);
        if (light.callMs)
            line += QLatin1Char(' ') + ms(*light.callMs);
        if (light.status == Status::rejected)
            line += QStringLiteral(" (") + light.reason + QLatin1Char(')');
    }
    return line;
}

}

QCoro::Task<SectionResult> cleanFullSection(int index, QString piece, CleanupContext ctx,
                                            std::optional<QString> preceding, CleanupOptions options,
                                            std::shared_ptr<const LLMClient> client,
                                            const FullSectionOperations& operations)
{
    options.cancellation().throwIfCancelled();
    Clock& clock = options.runClock();
    const int number = index + 1;
    const Tuning& tuning = options.tuning;
    const QString text = Replacements::apply(ctx.replacements, piece);
    const bool lightRace = tuning.lightFallback && client->supportsConcurrentRequests();
    const Clock::Duration lightDelay
        = lightRace ? normalizedLightFallbackDelay(tuning.lightFallbackDelay) : Clock::Duration::zero();
    const std::optional<Clock::Duration> budgetStart = lightRace && lightDelay > Clock::Duration::zero()
        ? std::optional<Clock::Duration>(clock.uptime())
        : std::nullopt;
    std::shared_ptr<VynDeciding> router;
    bool routeExcluded = false;
    if (tuning.vynRouting && tuning.vyn && operations.routable(text, ctx)) {
        if (tuning.layoutIntent && tuning.layoutIntent->excludesVynRoute())
            routeExcluded = true;
        else
            router = tuning.vyn;
    }
    const auto note = layoutNote(ctx, options);

    Attempt rewrite;
    Attempt light;
    bool lightStarted = false;
    bool routedLocal = false;
    std::optional<double> routerProbability;
    std::optional<qint64> routerMs;

    Async::TaskGroup<TierEvent> group(options.cancellation());
    const auto startLight = [&](std::optional<Clock::Duration> budget) {
        lightStarted = true;
        group.add([&, budget](CancellationToken token) -> QCoro::Task<TierEvent> {
            auto running
                = operations.light(number, text, ctx, preceding, options.withCancellation(token), client, budget);
            Attempt attempt = co_await running;
            co_return LightEvent{attempt};
        });
    };

    group.add([&](CancellationToken token) -> QCoro::Task<TierEvent> {
        auto running
            = operations.rewrite(number, text, ctx, preceding, options.withCancellation(token), client, note.suffix);
        Attempt attempt = co_await running;
        co_return RewriteEvent{attempt};
    });
    if (lightRace) {
        if (lightDelay == Clock::Duration::zero()) {
            startLight(std::nullopt);
        } else {
            std::optional<Clock::Duration> lightDeadline = tuning.lightDeadline;
            if (!lightDeadline && options.interactive)
                lightDeadline = interactiveCallDeadline(text);
            Clock::Duration wait = lightDelay;
            if (lightDeadline && *lightDeadline > Clock::Duration::zero() && *lightDeadline < wait)
                wait = *lightDeadline;
            group.add([&clock, wait](CancellationToken token) -> QCoro::Task<TierEvent> {
                try {
                    auto sleeping = Async::sleep(clock, wait, token);
                    co_await sleeping;
                } catch (const CancellationError&) {
                }
                co_return LightDelayElapsed{};
            });
        }
    }
    if (router) {
        group.add([&clock, router, text](CancellationToken token) -> QCoro::Task<TierEvent> {
            const auto begun = clock.uptime();
            auto asked = router->needsEditProbability(text, token);
            const auto probability = co_await asked;
            co_return RouterEvent{probability, LLMCallContext::elapsedMs(clock, begun)};
        });
    }

    const auto mayStartLight = [&] {
        return lightRace && !lightStarted && !group.isCancelled() && rewrite.status != Status::accepted
            && rewrite.status != Status::cancelled;
    };
    while (true) {
        auto next = group.next();
        const auto event = co_await next;
        if (!event)
            break;
        if (const auto* done = std::get_if<RewriteEvent>(&*event)) {
            rewrite = done->attempt;
            if (mayStartLight() && rewrite.status != Status::notRun)
                startLight(budgetStart);
        } else if (const auto* lit = std::get_if<LightEvent>(&*event)) {
            light = lit->attempt;
        } else if (const auto* answered = std::get_if<RouterEvent>(&*event)) {
            routerProbability = answered->probability;
            routerMs = answered->ms;
            if (routerProbability && *routerProbability <= VynEditRouter::skipModelThreshold
                && rewrite.status != Status::accepted) {
                routedLocal = true;
                break;
            }
        } else if (mayStartLight()) {
            startLight(budgetStart);
        }
        const bool wait = rewrite.status != Status::accepted
            && !(lightDelay > Clock::Duration::zero() && rewrite.status == Status::cancelled)
            && (rewrite.status == Status::notRun || (lightRace && light.status == Status::notRun));
        if (!wait)
            break;
    }
    auto winding = group.finish();
    co_await winding;

    options.cancellation().throwIfCancelled();
    const auto localText
        = [&] { return LocalCleanup::fullRewriteFallback(text, ctx.cjkSpacing, ctx.appCategory, ctx.languages); };
    SectionResult result;
    result.index = index;
    SectionReport& report = result.report;
    report.index = number;
    report.layoutHint = note.kind;
    if (routedLocal) {
        result.output = localText();
        result.accepted = true;
        report.tier = vynLocalTier;
        report.reason = QStringLiteral("vyn-route");
        report.routerMs = routerMs;
        report.routerProbability = routerProbability;
        PipelineLog::info(QStringLiteral("Cleanup section ") + QString::number(number) + QStringLiteral(": tier=")
                          + vynLocalTier + QStringLiteral(" reason=vyn-route needs_edit=")
                          + probabilityText(*routerProbability) + QStringLiteral(" router=") + ms(routerMs.value_or(0))
                          + QStringLiteral(" (model calls cancelled)"));
        co_return result;
    }
    if (rewrite.status == Status::cancelled)
        throw CancellationError();
    if (rewrite.status == Status::accepted) {
        report.tier = QStringLiteral("rewrite");
        result.output = rewrite.typedText().value_or(QString());
        result.accepted = true;
        result.usedModel = true;
    } else if (light.status == Status::accepted) {
        report.tier = QStringLiteral("light");
        result.output = light.text.value_or(QString());
        result.usedModel = true;
        result.guardFallback = rewrite.status == Status::rejected;
    } else {
        report.tier = QStringLiteral("local");
        result.output = localText();
        const bool lightFailed = light.status == Status::failed || light.status == Status::cancelled;
        const bool providerFailure = rewrite.status == Status::failed && (!lightRace || lightFailed);
        if (providerFailure)
            result.error = rewrite.error.value_or(QStringLiteral("The model request failed"));
        else
            result.guardFallback = rewrite.status != Status::failed;
    }
    result.proposed = rewrite.text;
    report.reason = rewrite.reason;
    report.proposed = rewrite.text;
    if (light.status != Status::notRun || lightStarted) {
        report.lightText = light.text;
        report.lightMs = light.callMs;
    }
    report.verifierReply = rewrite.verifierReply;
    report.rewriteMs = rewrite.callMs;
    report.verifierMs = rewrite.verifierMs;
    report.decision = rewrite.decision;
    report.vynMs = rewrite.vynMs;
    report.vynCheck = rewrite.vynCheck;
    if (lightRace) {
        report.lightStatus = rawValue(light.status);
        report.lightReason = light.reason;
    }
    report.routerMs = routerMs;
    report.routerProbability = routerProbability;
    report.hedges = renamedHedges(rewrite.hedges(), QStringLiteral("rewrite:"))
        + renamedHedges(light.hedges(), QStringLiteral("light:"));
    if (const auto& repair = rewrite.repair) {
        report.repairStatus = repair->status;
        report.repairReason = repair->reason;
        report.repairTrigger = repair->trigger;
        report.repairProblems = repair->problems;
        report.repaired = repair->text;
        report.repairMs = repair->callMs;
        report.repairVerifierMs = repair->verifierMs;
        report.repairVerifierReply = repair->verifierReply;
    }
    if (routeExcluded)
        report.layoutRoute = QStringLiteral("vyn-excluded");
    PipelineLog::info(
        sectionLine(number, report.tier, rewrite, light, lightRace, routerProbability, routerMs, report.hedges));
    co_return result;
}

}
