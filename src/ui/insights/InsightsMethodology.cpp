#include "ui/insights/InsightsMethodology.h"

#include "usage/InsightsFormat.h"

using namespace Qt::StringLiterals;

namespace InsightsMethodology {

QString title()
{
    return u"An estimate, made clear"_s;
}
QString close()
{
    return u"Close estimate explanation"_s;
}
QString intro()
{
    return u"We compare your output with typing at an assumed 45 words per minute, then subtract the time spent recording and waiting for the result."_s;
}
const QStringList& formula()
{
    static const QStringList lines{u"Time to type the final words at 45 wpm"_s,
                                   u"\u2212 recording time \u2212 processing time"_s};
    return lines;
}
QString comparison()
{
    return u"45 wpm is a comparison, not a measurement of your typing speed. Slower dictations reduce the total. If the total is negative, we show estimated extra time instead of a saving."_s;
}
QString counting()
{
    return u"Words use language-aware boundaries, including Chinese. Multilingual counts and the typing comparison are approximate. Speaking pace uses the original speech before rewriting and includes pauses."_s;
}
QString scope()
{
    return u"Counts come from daily usage statistics kept on this computer: numbers only, no text. The earliest days were copied once from the history saved on this computer when statistics started. Deleting or clearing history later doesn't change these counts. Days with no statistics show as No data."_s;
}

std::optional<QString> excludedLine(qint64 count, const QLocale& locale)
{
    if (count < 1)
        return std::nullopt;
    if (count == 1)
        return u"1 dictation in this period has no usable timing. Its words are counted, but it is excluded from the time estimate."_s;
    return InsightsFormat::count(count, locale)
        + u" dictations in this period have no usable timing. Their words are counted, but they are excluded from the time estimate."_s;
}

}
