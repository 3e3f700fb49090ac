#include "ui/insights/HeatmapCopy.h"
#include "ui/insights/HeatmapLayout.h"
#include "ui/insights/InsightsMethodology.h"

#include "usage/UsageDayKeys.h"

#include <gtest/gtest.h>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

using Cell = UsageInsights::Cell;
using State = UsageInsights::CellState;

const QLocale english(u"en"_s);
const UsageCalendar utc{QTimeZone::utc(), 1, 1};
const QDateTime now(QDate(2026, 10, 15), QTime(12, 0), QTimeZone::utc());

Cell cell(const QString& key, State state, qint64 dictations = 0, qint64 words = 0, bool fromHistory = false)
{
    Cell c;
    c.key = key;
    c.state = state;
    c.dictations = dictations;
    c.words = words;
    c.fromHistory = fromHistory;
    c.isToday = key == u"2026-10-15"_s;
    return c;
}

// A page of `columns` Sunday-first weeks whose first column starts on `first`.
QList<QList<Cell>> page(const QDate& first, int columns)
{
    QList<QList<Cell>> weeks;
    for (int c = 0; c < columns; ++c) {
        QList<Cell> week;
        for (int d = 0; d < 7; ++d)
            week.append(cell(UsageDayKeys::keyOf(first.addDays(7 * c + d)), State::activity(0)));
        weeks.append(week);
    }
    return weeks;
}

}

TEST(HeatmapTest, ColumnsForAWidthAndPaging)
{
    const double inf = std::numeric_limits<double>::infinity();
    for (const auto& [width, weeks, columns] : QList<std::tuple<double, int, int>>{{476, 53, 24},
                                                                                   {444, 53, 22},
                                                                                   {0, 53, 8},
                                                                                   {100, 53, 8},
                                                                                   {2000, 53, 53},
                                                                                   {2000, 60, 60},
                                                                                   {1034, 53, 52},
                                                                                   {-40, 53, 8},
                                                                                   {inf, 53, 8},
                                                                                   {std::nan(""), 53, 8},
                                                                                   {2000, 3, 8}})
        EXPECT_EQ(HeatmapLayout::columns(width, weeks), columns) << width << " " << weeks;

    EXPECT_EQ(HeatmapLayout::maximumOffset(53, 22), 31);
    EXPECT_EQ(HeatmapLayout::earlier(0, 53, 22), 4);
    EXPECT_EQ(HeatmapLayout::earlier(30, 53, 22), 31);
    EXPECT_EQ(HeatmapLayout::later(4, 53, 22), 0);
    EXPECT_EQ(HeatmapLayout::later(2, 53, 22), 0);
    EXPECT_EQ(HeatmapLayout::clamped(-3, 53, 22), 0);
    EXPECT_EQ(HeatmapLayout::clamped(100, 53, 22), 31);
    EXPECT_EQ(HeatmapLayout::maximumOffset(53, 53), 0);
    EXPECT_EQ(HeatmapLayout::height, 152);
    EXPECT_EQ(HeatmapLayout::gridHeight, 134);
    EXPECT_EQ(HeatmapLayout::pitch, 20);
}

TEST(HeatmapTest, WeekdayAndMonthLabels)
{
    using Labels = QList<std::optional<QString>>;
    const auto none = std::nullopt;
    EXPECT_EQ(HeatmapLayout::weekdayLabels(1, english), (Labels{none, u"Mon"_s, none, u"Wed"_s, none, u"Fri"_s, none}));
    EXPECT_EQ(HeatmapLayout::weekdayLabels(2, english), (Labels{none, u"Tue"_s, none, u"Thu"_s, none, u"Sat"_s, none}));
    const QStringList months = HeatmapLayout::monthNames(english);
    ASSERT_EQ(months.size(), 12);
    EXPECT_EQ(months.first(), u"Jan"_s);
    EXPECT_EQ(HeatmapLayout::monthNames(QLocale(u"de"_s)).at(2), u"Mär"_s);

    using Labelled = QList<HeatmapLayout::MonthLabel>;
    struct Case {
        const char* name;
        QDate first;
        int columns;
        Labelled labels;
    };
    const QList<Case> cases{
        // Columns from Sun 9 Aug 2026: 1 Sep in column 3, 1 Oct in column 7.
        {"the first column is labelled", QDate(2026, 8, 9), 10, {{0, u"Aug"_s}, {3, u"Sep"_s}, {7, u"Oct"_s}}},
        // From Sun 20 Sep: 1 Oct in column 1, 1 Nov in column 6.
        {"a month starting early takes the first label", QDate(2026, 9, 20), 8, {{1, u"Oct"_s}, {6, u"Nov"_s}}},
        // A page later by two weeks: 1 Aug in column 1, 1 Sep in column 6.
        {"paging moves the labels", QDate(2026, 7, 19), 8, {{1, u"Aug"_s}, {6, u"Sep"_s}}},
        // From Sun 13 Sep: 1 Oct in column 2 and nothing else within 5 columns.
        {"an early month start takes the first label", QDate(2026, 9, 13), 5, {{2, u"Oct"_s}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HeatmapLayout::monthLabels(page(c.first, c.columns), months), c.labels) << c.name;
    EXPECT_TRUE(HeatmapLayout::monthLabels({}, months).isEmpty());
    // Two starts two columns apart keep only the left one; a month number
    // beyond the names is written in digits.
    QList<QList<Cell>> close = page(QDate(2026, 1, 4), 6);
    close[0][0].key = u"2026-03-01"_s;
    close[2][0].key = u"2026-05-01"_s;
    close[4][0].key = u"2026-07-01"_s;
    close[5][0].key = u"2026-06-01"_s;
    EXPECT_EQ(HeatmapLayout::monthLabels(close, months.mid(0, 5)), (Labelled{{0, u"Mar"_s}, {4, u"7"_s}}));

    using Fill = HeatmapLayout::Fill;
    EXPECT_EQ(HeatmapLayout::fill(State::activity(7)), Fill::ofLevel(4));
    EXPECT_EQ(HeatmapLayout::fill(State::activity(-1)), Fill::ofLevel(0));
    EXPECT_EQ(HeatmapLayout::fill(State::noData(true)), Fill::noDataFill());
    EXPECT_EQ(HeatmapLayout::fill(State::noData(false)), Fill::noDataFill());
    EXPECT_EQ(HeatmapLayout::fill(State::future()), Fill::futureFill());
}

TEST(HeatmapTest, TooltipsAndTexts)
{
    const std::optional<QString> sep1 = u"2026-09-01"_s;
    struct Case {
        Cell cell;
        std::optional<QString> firstCoverage;
        const char* date;
        const char* detail;
    };
    const QList<Case> cases{
        {cell(u"2026-10-15"_s, State::activity(4), 3, 900), sep1, "Thursday, Oct 15 \u00B7 Today",
         "3 dictations \u00B7 900 words \u00B7 Very high activity"},
        {cell(u"2026-10-14"_s, State::activity(1), 1, 120), sep1, "Wednesday, Oct 14",
         "1 dictation \u00B7 120 words \u00B7 Light activity"},
        {cell(u"2026-09-02"_s, State::activity(2), 2, 300, true), sep1, "Wednesday, Sep 2",
         "2 dictations \u00B7 300 words \u00B7 Moderate activity \u00B7 From saved history"},
        {cell(u"2026-10-13"_s, State::activity(0)), sep1, "Tuesday, Oct 13", "No activity"},
        {cell(u"2026-10-16"_s, State::future()), sep1, "Friday, Oct 16", "Not yet"},
        {cell(u"2026-08-20"_s, State::noData(false)), sep1, "Thursday, Aug 20",
         "No data \u00B7 daily counts start Sep 1"},
        {cell(u"2026-08-20"_s, State::noData(false)), u"2025-12-30"_s, "Thursday, Aug 20",
         "No data \u00B7 daily counts start Dec 30, 2025"},
        {cell(u"2026-10-02"_s, State::noData(true)), sep1, "Friday, Oct 2", "No data \u00B7 usage statistics were off"},
        {cell(u"2026-10-02"_s, State::noData(false)), std::nullopt, "Friday, Oct 2", "No data"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HeatmapCopy::tooltip(c.cell, c.firstCoverage, now, utc, english),
                  QString::fromUtf8(c.date) + u'\n' + QString::fromUtf8(c.detail))
            << c.cell.key.toStdString();
    }

    // Day keys are read in the calendar's zone: the date is that day's noon.
    const UsageCalendar tokyo{QTimeZone("Asia/Tokyo"), 1, 1};
    EXPECT_EQ(HeatmapCopy::dateLine(cell(u"2026-10-14"_s, State::activity(0)), tokyo, english), u"Wednesday, Oct 14"_s);
    EXPECT_EQ(HeatmapCopy::shortDate(u"not-a-key"_s, now, utc, english), u"not-a-key"_s);
    EXPECT_EQ(HeatmapCopy::dictations(0), u"0 dictations"_s);
    EXPECT_EQ(HeatmapCopy::dictations(1), u"1 dictation"_s);
    EXPECT_EQ(HeatmapCopy::dictations(1234), u"1234 dictations"_s);

    QList<Cell> week;
    for (int d = 0; d < 7; ++d)
        week.append(cell(UsageDayKeys::keyOf(QDate(2026, 10, 11).addDays(d)), State::activity(3), 1, 340));
    week[5] = cell(u"2026-10-16"_s, State::future(), 0, 500);
    week[6] = cell(u"2026-10-17"_s, State::noData(true), 0, 500);
    EXPECT_EQ(HeatmapCopy::weekLabel(week, now, utc, english), u"Week of Oct 11: 1,700 words"_s);

    const QList<HeatmapCopy::ListRow> rows = HeatmapCopy::listRows(
        {cell(u"2026-10-15"_s, State::activity(4), 1234, 5678), cell(u"2026-10-16"_s, State::future())}, utc, english);
    EXPECT_EQ(rows,
              (QList<HeatmapCopy::ListRow>{{u"Thu, Oct 15"_s, u"1,234"_s, u"5,678"_s, u"Very high activity"_s},
                                           {u"Fri, Oct 16"_s, u"0"_s, u"0"_s, u"No activity"_s}}));
}

TEST(HeatmapTest, TheEstimatesLeftOutLine)
{
    EXPECT_FALSE(InsightsMethodology::excludedLine(0, english));
    EXPECT_EQ(
        InsightsMethodology::excludedLine(1, english).value(),
        u"1 dictation in this period has no usable timing. Its words are counted, but it is excluded from the time estimate."_s);
    EXPECT_EQ(
        InsightsMethodology::excludedLine(1234, english).value(),
        u"1,234 dictations in this period have no usable timing. Their words are counted, but they are excluded from the time estimate."_s);
}
