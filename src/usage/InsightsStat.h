#pragma once
// One of the four stat cards of an insights period (words dictated, time
// saved or extra time, average speaking speed, total dictation time): its
// English title, its value as numbers with units, how the card colours the
// value and the explanation the card offers.
#include "usage/InsightsNumber.h"
#include "usage/UsageInsights.h"

#include <QList>
#include <QLocale>
#include <QString>

struct InsightsStat {
    enum class Kind { words, timeSaved, speed, total };
    enum class Tone {
        normal,
        positive, // a real saving
        muted, // no value
    };

    Kind kind = Kind::words;
    QString title;
    QList<InsightsNumber> parts; // empty when the value is not available
    Tone tone = Tone::normal;
    QString explanation;

    // The four cards of a period, in the order words, time saved, speed, total.
    static QList<InsightsStat> cards(const UsageInsights::Summary& summary);

    bool available() const { return !parts.isEmpty(); }
    // Only the time-saved card explains its estimate.
    bool hasMethodology() const { return kind == Kind::timeSaved; }
    // The card's accessibility identifier ("usage-words", ...).
    QString identifier() const;
    // "8.4K words", "2 hr 5 min"; an em dash without a value.
    QString valueText(const QLocale& locale) const;
    // "Words dictated: 8.4K words", "Est. time saved: Not available yet",
    // in the interface language.
    QString accessibilityLabel(const QLocale& locale) const;

    bool operator==(const InsightsStat&) const = default;
};
