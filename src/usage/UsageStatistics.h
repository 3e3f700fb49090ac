#pragma once
// Usage sums computed directly from the saved history: words, dictations,
// the time saved against typing and the speaking pace, per period and per
// day. An immutable value: built from the history's items and a moment
// treated as now, every operation is a pure function.
//
// Two of its rules are shared with the usage tally: which speech-to-text
// engines stand for real use, and how many words a text has.
#include "history/HistoryItem.h"

#include "core/EnumTable.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>
#include <optional>

class UsageStatistics {
public:
    // The assumed typing speed the time saved is measured against.
    static constexpr double defaultTypingWordsPerMinute = 45.0;

    // Raw values and English titles in the table below.
    enum class Period { today, last7Days, last30Days, allHistory };

    struct Summary {
        qint64 wordCount = 0;
        qint64 dictationCount = 0;
        qint64 timedWordCount = 0;
        qint64 timedDictationCount = 0;
        double recordedSeconds = 0;
        double processingSeconds = 0;
        double estimatedTypingSeconds = 0;
        // Typing time minus recording and processing time; may be negative.
        std::optional<double> estimatedSavedSeconds;
        // Spoken (raw) words per minute of recording.
        std::optional<double> speakingWordsPerMinute;
        std::optional<QDateTime> firstDate;
        std::optional<QDateTime> lastDate;

        qint64 excludedTimingCount() const { return dictationCount - timedDictationCount; }
        bool operator==(const Summary&) const = default;
    };

    struct Day {
        QDateTime date; // the start of the day in the statistics' zone
        Summary summary;
        bool operator==(const Day&) const = default;
    };

    // `zone` decides the days; a typing speed that is not finite and
    // positive is the default one.
    explicit UsageStatistics(const QList<HistoryItem>& items, QDateTime now = QDateTime::currentDateTimeUtc(),
                             QTimeZone zone = QTimeZone::systemTimeZone(),
                             double typingWordsPerMinute = defaultTypingWordsPerMinute);

    double typingWordsPerMinute() const { return m_typingWordsPerMinute; }
    const QDateTime& now() const { return m_now; }
    qsizetype sourceItemCount() const { return m_sourceItemCount; }
    // Items that did not count: no id, a date that is not valid or after
    // now, a test engine, no words, or an id already counted.
    qsizetype excludedEntryCount() const { return m_sourceItemCount - m_entries.size(); }

    Summary summary(Period period) const;
    // One day per calendar day of the period (every day with entries for
    // allHistory), oldest first; the days add up to summary(period).
    QList<Day> daily(Period period) const;

    // False for a name without letters and for one with a token (split at
    // every character that is neither a letter nor a number) such as "test",
    // "mock" or "fixture": "gpt-live-transcribe" counts, "mock-pro" does not.
    static bool isUsageEngine(const QString& engine);
    // The words ICU's word boundaries find: letters, numbers, kana and
    // ideographs (Chinese is split into its words); punctuation, white space
    // and emoji are no words.
    static qint64 wordCount(const QString& text);

private:
    struct Entry {
        QDateTime date;
        qint64 words = 0;
        qint64 rawWords = 0;
        double seconds = 0;
        qint64 latencyMs = 0;
    };

    QDateTime startOfDay(const QDateTime& moment) const;
    QDateTime startDate(Period period) const;
    Summary summarize(const QList<Entry>& entries) const;

    double m_typingWordsPerMinute;
    QDateTime m_now;
    QTimeZone m_zone;
    qsizetype m_sourceItemCount = 0;
    QList<Entry> m_entries; // ascending by date
};

struct UsagePeriodRow {
    UsageStatistics::Period value;
    QStringView raw;
    QStringView title;
};

template <>
struct EnumTable<UsageStatistics::Period> {
    static constexpr std::array<UsagePeriodRow, 4> rows{{
        {UsageStatistics::Period::today, u"today", u"Today"},
        {UsageStatistics::Period::last7Days, u"last7Days", u"Last 7 days"},
        {UsageStatistics::Period::last30Days, u"last30Days", u"Last 30 days"},
        {UsageStatistics::Period::allHistory, u"allHistory", u"Saved history"},
    }};
};
static_assert(enumRowsInDeclarationOrder<UsageStatistics::Period>());
