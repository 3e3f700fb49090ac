#include "cleanup/pipeline/RewriteBudget.h"

#include "cleanup/pipeline/SectionConstants.h"
#include "cleanup/pipeline/SectionDeadlines.h"
#include "llm/HedgedRequest.h"

#include <algorithm>

namespace LongTextProcessing {

std::optional<double> rewriteLimit(const CleanupOptions& options, const QString& source)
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

bool repairFits(double limit, double elapsed)
{
    if (elapsed > limit)
        return false;
    const double remaining = std::min(limit + repairMargin - elapsed, limit);
    const double required = std::min(minimumRepairTime, 0.5 * limit);
    return required <= remaining;
}

std::optional<double> repairDeadline(const CleanupOptions& options, const QString& source, double elapsed)
{
    std::optional<double> deadline;
    if (const auto base = rewriteLimit(options, source))
        deadline = std::min(*base + repairMargin - elapsed, *base);
    if (const auto tuned = options.tuning.repairDeadline)
        deadline = deadline ? std::min(*deadline, *tuned) : *tuned;
    return deadline;
}

}
