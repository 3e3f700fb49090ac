#pragma once
// What the insights panel shows, computed from one snapshot of the usage
// tally: the sums of a period (words, dictations, time saved against typing,
// speaking pace), the current and longest streaks of active days, the state
// of each heat-map day, the week columns and the recent days. An immutable
// value: the panel builds a new one whenever the tally or the day changes,
// and every operation is a pure function of its fields. It never sees text.
//
// All day arithmetic is on day keys ("yyyy-MM-dd"): fixed width, so string
// order is date order.
#include "usage/UsageCalendar.h"
#include "usage/UsageTallyFile.h"

#include "core/EnumTable.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

class UsageInsights {
public:
    // Raw values in the table below; the order of the period menu.
    enum class Period { allTime, last30Days, last7Days, today };

    struct Summary {
        qint64 words = 0;
        qint64 dictations = 0;
        qint64 timedDictations = 0;
        qint64 activeDays = 0;
        double recordingSeconds = 0;
        double processingSeconds = 0;
        double typingSeconds = 0;
        // Typing time minus recording and processing time; negative when
        // dictating took longer than typing would have.
        std::optional<double> estimatedSavedSeconds;
        // Spoken (raw-transcript) words per minute of recording.
        std::optional<double> speakingWordsPerMinute;

        // Dictations whose words count but which take no part in the estimate.
        qint64 excludedTimingCount() const { return dictations - timedDictations; }
        bool operator==(const Summary&) const = default;
    };

    struct CellState {
        enum class Kind {
            noData, // outside every coverage span
            activity, // a covered day
            future, // after today
        } kind
            = Kind::noData;
        // noData: the day lies after the first covered day (statistics were off).
        bool gap = false;
        // activity: 0 to 4.
        int level = 0;

        static CellState noData(bool gap) { return {Kind::noData, gap, 0}; }
        static CellState activity(int level) { return {Kind::activity, false, level}; }
        static CellState future() { return {Kind::future, false, 0}; }
        bool operator==(const CellState&) const = default;
    };

    struct Cell {
        QString key;
        QDateTime date; // the start of the day
        CellState state;
        bool isToday = false;
        qint64 dictations = 0; // 0 unless covered
        qint64 words = 0; // 0 unless covered
        bool fromHistory = false; // copied from the saved history, not counted live
        bool operator==(const Cell&) const = default;
    };

    // A typing speed that is not finite and positive is the default one; a
    // `now` that is not valid is the current moment.
    UsageInsights(UsageTallyFile file, QDateTime now, UsageCalendar calendar = UsageCalendar::current(),
                  double typingWordsPerMinute = 45.0);

    const UsageTallyFile& file() const { return m_file; }
    const QDateTime& now() const { return m_now; }
    const UsageCalendar& calendar() const { return m_calendar; }
    double typingWordsPerMinute() const { return m_typingWordsPerMinute; }
    const QString& todayKey() const { return m_todayKey; }
    const std::optional<QString>& firstCoverageDay() const { return m_firstCoverageDay; }
    const std::optional<QString>& firstTallyDay() const { return m_firstTallyDay; }

    Summary summary(Period period) const;
    // Active days up to today, walking back from today (or from yesterday
    // while today has no dictation yet, so the streak that reached yesterday
    // still shows).
    qint64 currentStreak() const;
    qint64 longestStreak() const;
    // 0 for no words, then 1 to 4 at 1, 150, 400 and 800 words.
    static int level(qint64 words);
    Cell cell(const QString& key) const;
    // The week columns the heat map may page through: 53 to 260.
    int totalWeeks() const;
    // `count` columns of 7 cells, oldest first; the last is the week `offset`
    // weeks before the current one, each starting on the first weekday.
    QList<QList<Cell>> weeks(int count, int offset) const;
    // At most `limit` covered days, newest first.
    QList<Cell> recentDays(int limit) const;

private:
    bool isCovered(const QString& key) const;
    bool isActive(const QString& key) const;
    static std::optional<QDate> dateOf(const QString& key);
    QString shift(const QString& key, qint64 days) const;

    UsageTallyFile m_file;
    QDateTime m_now;
    UsageCalendar m_calendar;
    double m_typingWordsPerMinute;
    QString m_todayKey;
    std::optional<QString> m_firstCoverageDay;
    std::optional<QString> m_firstTallyDay;
};

struct UsageInsightsPeriodRow {
    UsageInsights::Period value;
    QStringView raw;
};

template <>
struct EnumTable<UsageInsights::Period> {
    static constexpr std::array<UsageInsightsPeriodRow, 4> rows{{
        {UsageInsights::Period::allTime, u"allTime"},
        {UsageInsights::Period::last30Days, u"last30Days"},
        {UsageInsights::Period::last7Days, u"last7Days"},
        {UsageInsights::Period::today, u"today"},
    }};
};
static_assert(enumRowsInDeclarationOrder<UsageInsights::Period>());
