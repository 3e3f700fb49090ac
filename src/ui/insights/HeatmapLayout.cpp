#include "ui/insights/HeatmapLayout.h"

#include "core/text/IcuText.h"

#include <cmath>
#include <unicode/dtfmtsym.h>

namespace HeatmapLayout {

namespace {

// The month of a day key ("2026-08-20" gives 8), when it is one.
std::optional<int> monthOf(const QString& key)
{
    if (key.size() != 10)
        return std::nullopt;
    bool ok = false;
    const int month = QStringView(key).mid(5, 2).toInt(&ok);
    return ok && month >= 1 && month <= 12 ? std::optional(month) : std::nullopt;
}

icu::Locale icuLocale(const QLocale& locale)
{
    return icu::Locale(locale.name().toUtf8().constData());
}

}

int columns(double bodyWidth, int totalWeeks)
{
    if (!std::isfinite(bodyWidth))
        return minimumColumns;
    const int fit = int(std::floor((std::max(bodyWidth, 0.0) + gap) / (cell + gap)));
    return std::max(minimumColumns, std::min(fit, std::max(totalWeeks, minimumColumns)));
}

int maximumOffset(int totalWeeks, int columns)
{
    return std::max(totalWeeks - columns, 0);
}

int clamped(int offset, int totalWeeks, int columns)
{
    return std::min(std::max(offset, 0), maximumOffset(totalWeeks, columns));
}

int earlier(int offset, int totalWeeks, int columns)
{
    return clamped(offset + pageStep, totalWeeks, columns);
}

int later(int offset, int totalWeeks, int columns)
{
    return clamped(offset - pageStep, totalWeeks, columns);
}

QList<std::optional<QString>> weekdayLabels(int firstWeekday, const QLocale& locale)
{
    QList<std::optional<QString>> labels(7);
    UErrorCode status = U_ZERO_ERROR;
    const icu::DateFormatSymbols symbols(icuLocale(locale), status);
    int32_t count = 0;
    // ICU's list starts with an empty entry, then Sunday.
    const icu::UnicodeString* names = symbols.getShortWeekdays(count);
    if (U_FAILURE(status) || count != 8)
        return labels;
    for (int row = 1; row < 7; row += 2)
        labels[row] = IcuText::toQString(names[1 + (row + firstWeekday - 1) % 7]);
    return labels;
}

QStringList monthNames(const QLocale& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::DateFormatSymbols symbols(icuLocale(locale), status);
    int32_t count = 0;
    const icu::UnicodeString* names
        = symbols.getMonths(count, icu::DateFormatSymbols::STANDALONE, icu::DateFormatSymbols::ABBREVIATED);
    QStringList result;
    if (U_FAILURE(status))
        return result;
    for (int32_t i = 0; i < std::min(count, 12); ++i)
        result.append(IcuText::toQString(names[i]));
    return result;
}

QList<MonthLabel> monthLabels(const QList<QList<UsageInsights::Cell>>& weeks, const QStringList& monthNames)
{
    if (weeks.isEmpty())
        return {};
    QList<std::pair<int, int>> starts; // column, month
    for (int column = 0; column < weeks.size(); ++column) {
        for (const UsageInsights::Cell& cell : weeks.at(column)) {
            if (cell.key.size() == 10 && cell.key.endsWith(u"-01")) {
                if (const std::optional<int> month = monthOf(cell.key))
                    starts.append({column, *month});
            }
        }
    }
    if ((starts.isEmpty() || starts.first().first >= 3) && !weeks.first().isEmpty()) {
        if (const std::optional<int> month = monthOf(weeks.first().last().key))
            starts.prepend({0, *month});
    }
    QList<MonthLabel> labels;
    int lastColumn = -9;
    for (const auto& [column, month] : starts) {
        if (column < lastColumn + 3)
            continue;
        lastColumn = column;
        labels.append({column, month - 1 < monthNames.size() ? monthNames.at(month - 1) : QString::number(month)});
    }
    return labels;
}

Fill fill(const UsageInsights::CellState& state)
{
    switch (state.kind) {
    case UsageInsights::CellState::Kind::noData:
        return Fill::noDataFill();
    case UsageInsights::CellState::Kind::future:
        return Fill::futureFill();
    case UsageInsights::CellState::Kind::activity:
        break;
    }
    return Fill::ofLevel(std::clamp(state.level, 0, 4));
}

}
