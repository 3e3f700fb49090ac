#include "cleanup/pipeline/RewriteBudget.h"

#include "cleanup/pipeline/SectionConstants.h"
#include "cleanup/pipeline/SectionDeadlines.h"
#include "llm/HedgedRequest.h"

#include <algorithm>

namespace LongTextProcessing {

std::optional<Clock::Duration> rewriteLimit(const CleanupOptions& options, const QString& source)
{
    if (options.tuning.rewriteDeadline)
        return options.tuning.rewriteDeadline;
    if (options.interactive)
        return interactiveCallDeadline(source);
    return std::nullopt;
}

std::optional<std::chrono::duration<double>> rewriteHedgeDelay(const CleanupOptions& options)
{
    if (!options.hedge)
        return std::nullopt;
    if (options.tuning.rewriteHedgeDelay)
        return std::chrono::duration<double>(*options.tuning.rewriteHedgeDelay);
    return HedgedRequest::rewriteDelay;
}

bool repairFits(Clock::Duration limit, Clock::Duration elapsed)
{
    if (elapsed > limit)
        return false;
    const Clock::Duration remaining = std::min(Durations::plus(limit, repairMargin) - elapsed, limit);
    const Clock::Duration required = std::min(minimumRepairTime, limit / 2);
    return required <= remaining;
}

std::optional<Clock::Duration> repairDeadline(const CleanupOptions& options, const QString& source,
                                              Clock::Duration elapsed)
{
    std::optional<Clock::Duration> deadline;
    if (const auto base = rewriteLimit(options, source))
        deadline = std::min(Durations::plus(*base, repairMargin) - elapsed, *base);
    if (const auto tuned = options.tuning.repairDeadline)
        deadline = deadline ? std::min(*deadline, *tuned) : *tuned;
    return deadline;
}

}
