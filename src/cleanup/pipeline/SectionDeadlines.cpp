#include "cleanup/pipeline/SectionDeadlines.h"

#include "textrules/CharacterBoundaries.h"
#include "textrules/UnicodeScalars.h"

#include <algorithm>

namespace LongTextProcessing {

double interactiveCallDeadline(const QString& text)
{
    qsizetype ideographs = 0;
    for (char32_t scalar : text.toUcs4())
        if (UnicodeScalars::isIdeographic(scalar))
            ++ideographs;
    const CharacterBoundaries boundaries(text);
    const qsizetype characters = boundaries.simple() ? text.size() : qsizetype(boundaries.starts().size()) - 1;
    const double others = double(std::max<qsizetype>(0, characters - ideographs));
    return std::min(15.0, 4 + 0.004 * (double(ideographs) + 0.25 * others));
}

double normalizedLightFallbackDelay(double delay)
{
    if (!std::isfinite(delay) || !(delay > 0))
        return 0;
    return std::min(delay, 3600.0);
}

}
