#pragma once
// The geometry of the insights heat map: one week per column, one weekday
// per row. How many columns fit a width, the paging offset (whole weeks back
// from the newest) and its steps, and the weekday and month labels. Pure
// functions of their arguments; no view needed.
#include "usage/UsageInsights.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>

namespace HeatmapLayout {

inline constexpr double cell = 14; // side of a day square
inline constexpr double gap = 6; // between squares, across and down
inline constexpr double cellRadius = 4;
inline constexpr double labelColumn = 28; // weekday labels left of the grid
inline constexpr double labelGap = 4;
inline constexpr double monthRow = 18; // month labels above the grid
inline constexpr int pageStep = 4; // weeks one pager press moves
inline constexpr int minimumColumns = 8;
inline constexpr double pitch = cell + gap;
inline constexpr double gridHeight = 7 * cell + 6 * gap;
inline constexpr double height = monthRow + gridHeight;

// What one square shows.
struct Fill {
    enum class Kind { level, noData, future } kind = Kind::level;
    int level = 0; // 0 to 4

    static Fill ofLevel(int level) { return {Kind::level, level}; }
    static Fill noDataFill() { return {Kind::noData, 0}; }
    static Fill futureFill() { return {Kind::future, 0}; }
    bool operator==(const Fill&) const = default;
};

struct MonthLabel {
    int column = 0;
    QString text;
    bool operator==(const MonthLabel&) const = default;
};

// Columns for the grid's own width (labels already taken off): as many as
// fit, at least 8, at most the weeks there are (8 for a width not finite).
int columns(double bodyWidth, int totalWeeks);
int maximumOffset(int totalWeeks, int columns);
int clamped(int offset, int totalWeeks, int columns);
int earlier(int offset, int totalWeeks, int columns);
int later(int offset, int totalWeeks, int columns);

// One label per row: the second, fourth and sixth rows carry the locale's
// short weekday name, the others none. `firstWeekday`: 1 = Sunday.
QList<std::optional<QString>> weekdayLabels(int firstWeekday, const QLocale& locale);
// The 12 short stand-alone month names of the locale, January first.
QStringList monthNames(const QLocale& locale);
// Month names where a month starts, at least three columns apart; the first
// column is labelled when no month starts in its first three columns.
QList<MonthLabel> monthLabels(const QList<QList<UsageInsights::Cell>>& weeks, const QStringList& monthNames);

Fill fill(const UsageInsights::CellState& state);

}
