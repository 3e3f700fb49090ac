#include "cleanup/pipeline/SectionDeadlines.h"

#include "textrules/CharacterBoundaries.h"
#include "textrules/UnicodeScalars.h"

#include <algorithm>

namespace LongTextProcessing {

Clock::Duration interactiveCallDeadline(const QString& text)
{
    qsizetype ideographs = 0;
    for (char32_t scalar : text.toUcs4())
        if (UnicodeScalars::isIdeographic(scalar))
            ++ideographs;
    const CharacterBoundaries boundaries(text);
    const qsizetype characters = boundaries.simple() ? text.size() : qsizetype(boundaries.starts().size()) - 1;
    using std::chrono::milliseconds;
    const qsizetype others = std::max<qsizetype>(0, characters - ideographs);
    // Past 11 000 characters the cap holds anyway; stopping the counts there
    // keeps the product far from the range of the duration.
    const qsizetype cap = 11000;
    const Clock::Duration deadline
        = std::chrono::seconds(4) + milliseconds(4 * std::min(ideographs, cap)) + milliseconds(std::min(others, cap));
    return std::min<Clock::Duration>(std::chrono::seconds(15), deadline);
}

Clock::Duration normalizedLightFallbackDelay(Clock::Duration delay)
{
    if (delay <= Clock::Duration::zero())
        return Clock::Duration::zero();
    return std::min<Clock::Duration>(delay, std::chrono::hours(1));
}

}
