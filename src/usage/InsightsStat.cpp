#include "usage/InsightsStat.h"

#include "usage/InsightsCopy.h"
#include "usage/InsightsFormat.h"

#include "product/L10n.h"

#include <cmath>

using namespace Qt::StringLiterals;

QList<InsightsStat> InsightsStat::cards(const UsageInsights::Summary& summary)
{
    QList<InsightsStat> stats;
    stats.append({Kind::words, InsightsCopy::wordsTitle(), InsightsFormat::words(summary.words), Tone::normal,
                  InsightsCopy::wordsHelp()});

    const std::optional<double> saved = summary.estimatedSavedSeconds;
    if (saved && std::isfinite(*saved) && *saved >= 0) {
        stats.append({Kind::timeSaved, InsightsCopy::timeSavedTitle(), InsightsFormat::time(*saved),
                      *saved > 0 ? Tone::positive : Tone::normal, InsightsCopy::savedHelp()});
    } else if (saved && std::isfinite(*saved)) {
        // The magnitude: the title says it is extra time.
        stats.append({Kind::timeSaved, InsightsCopy::extraTimeTitle(), InsightsFormat::time(*saved), Tone::normal,
                      InsightsCopy::extraHelp()});
    } else {
        stats.append({Kind::timeSaved, InsightsCopy::timeSavedTitle(), {}, Tone::muted, InsightsCopy::noTimingHelp()});
    }

    const std::optional<double> pace = summary.speakingWordsPerMinute;
    if (pace && std::isfinite(*pace)) {
        stats.append({Kind::speed,
                      InsightsCopy::speedTitle(),
                      {{std::round(*pace), u"wpm"_s, false}},
                      Tone::normal,
                      InsightsCopy::speedHelp()});
    } else {
        stats.append({Kind::speed, InsightsCopy::speedTitle(), {}, Tone::muted, InsightsCopy::speedHelp()});
    }

    if (summary.timedDictations > 0) {
        stats.append({Kind::total, InsightsCopy::totalTitle(), InsightsFormat::time(summary.recordingSeconds),
                      Tone::normal, InsightsCopy::totalHelp()});
    } else {
        stats.append({Kind::total, InsightsCopy::totalTitle(), {}, Tone::muted, InsightsCopy::totalHelp()});
    }
    return stats;
}

QString InsightsStat::identifier() const
{
    switch (kind) {
    case Kind::words:
        return u"usage-words"_s;
    case Kind::timeSaved:
        return u"usage-time-saved"_s;
    case Kind::speed:
        return u"usage-speaking-rate"_s;
    case Kind::total:
        return u"usage-recording-time"_s;
    }
    return {};
}

QString InsightsStat::valueText(const QLocale& locale) const
{
    return parts.isEmpty() ? u"\u2014"_s : InsightsFormat::text(parts, locale);
}

QString InsightsStat::accessibilityLabel(const QLocale& locale) const
{
    const QString value
        = parts.isEmpty() ? L10n::show(InsightsCopy::notAvailable()) : InsightsFormat::text(parts, locale);
    return L10n::show(L10n::show(title) + u": "_s + value);
}
