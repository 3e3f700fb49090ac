#include "ui/insights/HeatmapCopy.h"

#include "usage/InsightsFormat.h"
#include "usage/UsageDayKeys.h"

#include "product/L10n.h"

#include "core/text/IcuText.h"

#include <QHash>
#include <limits>
#include <memory>
#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

using namespace Qt::StringLiterals;

namespace HeatmapCopy {

namespace {

// A date format with the fields of `skeleton` in the locale's order and
// punctuation, on a Gregorian calendar in `zone`. Making one loads the
// locale's patterns, and a heat map writes over a hundred dates per render:
// each thread keeps the formats it made.
icu::SimpleDateFormat* dateFormat(const char* skeleton, const QTimeZone& zone, const QLocale& locale)
{
    thread_local QHash<QString, std::shared_ptr<icu::SimpleDateFormat>> made;
    const QString key = locale.name() + u'|' + QString::fromUtf8(zone.id()) + u'|' + QLatin1StringView(skeleton);
    if (const auto found = made.constFind(key); found != made.cend())
        return found->get();
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale icuLocale(locale.name().toUtf8().constData());
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icuLocale, status));
    if (U_FAILURE(status))
        return nullptr;
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(skeleton), status);
    auto format = std::make_shared<icu::SimpleDateFormat>(pattern, icuLocale, status);
    auto* gregorian = new icu::GregorianCalendar(icuLocale, status);
    gregorian->adoptTimeZone(icu::TimeZone::createTimeZone(IcuText::copy(QString::fromUtf8(zone.id()))));
    format->adoptCalendar(gregorian);
    if (U_FAILURE(status))
        return nullptr;
    made.insert(key, format);
    return format.get();
}

QString formatted(const QDateTime& instant, const char* skeleton, const UsageCalendar& calendar, const QLocale& locale)
{
    icu::SimpleDateFormat* format = dateFormat(skeleton, calendar.zone, locale);
    if (!format)
        return instant.toString(Qt::ISODate);
    icu::UnicodeString text;
    format->format(UDate(instant.toMSecsSinceEpoch()), text);
    return IcuText::toQString(text);
}

QDateTime cellDate(const UsageInsights::Cell& cell, const UsageCalendar& calendar)
{
    return date(cell.key, calendar).value_or(cell.date);
}

QString grouped(qint64 n, const QLocale& locale)
{
    return InsightsFormat::count(n, locale);
}

}

QString levelName(int level)
{
    if (level <= 0)
        return u"No activity"_s;
    switch (level) {
    case 1:
        return u"Light activity"_s;
    case 2:
        return u"Moderate activity"_s;
    case 3:
        return u"High activity"_s;
    default:
        return u"Very high activity"_s;
    }
}

std::optional<QDateTime> date(const QString& key, const UsageCalendar& calendar)
{
    const QDate day = UsageDayKeys::dateOf(key);
    if (!day.isValid())
        return std::nullopt;
    return QDateTime(day, QTime(12, 0), calendar.zone);
}

QString dateLine(const UsageInsights::Cell& cell, const UsageCalendar& calendar, const QLocale& locale)
{
    const QString line = formatted(cellDate(cell, calendar), "EEEEMMMd", calendar, locale);
    return cell.isToday ? line + u" \u00B7 "_s + L10n::show(u"Today"_s) : line;
}

QString shortDate(const QString& key, const QDateTime& now, const UsageCalendar& calendar, const QLocale& locale)
{
    const std::optional<QDateTime> day = date(key, calendar);
    if (!day)
        return key;
    const bool sameYear = day->toTimeZone(calendar.zone).date().year() == now.toTimeZone(calendar.zone).date().year();
    return formatted(*day, sameYear ? "MMMd" : "yMMMd", calendar, locale);
}

QString dictations(qint64 count)
{
    return count == 1 ? u"1 dictation"_s : QString::number(count) + u" dictations"_s;
}

QString detailLine(const UsageInsights::Cell& cell, const std::optional<QString>& firstCoverageDay,
                   const QDateTime& now, const UsageCalendar& calendar, const QLocale& locale)
{
    using Kind = UsageInsights::CellState::Kind;
    switch (cell.state.kind) {
    case Kind::future:
        return L10n::show(u"Not yet"_s);
    case Kind::activity: {
        if (cell.dictations < 1 && cell.words < 1)
            return L10n::show(u"No activity"_s);
        QStringList parts{L10n::show(dictations(cell.dictations)),
                          L10n::show(grouped(cell.words, locale) + u" words"_s),
                          L10n::show(levelName(cell.state.level))};
        if (cell.fromHistory)
            parts.append(L10n::show(u"From saved history"_s));
        return parts.join(u" \u00B7 "_s);
    }
    case Kind::noData:
        break;
    }
    if (cell.state.gap)
        return L10n::show(u"No data \u00B7 usage statistics were off"_s);
    if (!firstCoverageDay)
        return L10n::show(u"No data"_s);
    return L10n::show(u"No data \u00B7 daily counts start "_s + shortDate(*firstCoverageDay, now, calendar, locale));
}

QString tooltip(const UsageInsights::Cell& cell, const std::optional<QString>& firstCoverageDay, const QDateTime& now,
                const UsageCalendar& calendar, const QLocale& locale)
{
    return dateLine(cell, calendar, locale) + u'\n' + detailLine(cell, firstCoverageDay, now, calendar, locale);
}

QString weekLabel(const QList<UsageInsights::Cell>& week, const QDateTime& now, const UsageCalendar& calendar,
                  const QLocale& locale)
{
    qint64 total = 0;
    for (const UsageInsights::Cell& cell : week) {
        if (cell.state.kind == UsageInsights::CellState::Kind::activity
            && __builtin_add_overflow(total, cell.words, &total))
            total = std::numeric_limits<qint64>::max();
    }
    const QString start = week.isEmpty() ? QString() : shortDate(week.first().key, now, calendar, locale);
    return L10n::show(u"Week of "_s + start + u": "_s + grouped(total, locale) + u" words"_s);
}

QList<ListRow> listRows(const QList<UsageInsights::Cell>& cells, const UsageCalendar& calendar, const QLocale& locale)
{
    QList<ListRow> rows;
    rows.reserve(cells.size());
    for (const UsageInsights::Cell& cell : cells) {
        const bool counted = cell.state.kind == UsageInsights::CellState::Kind::activity;
        rows.append({formatted(cellDate(cell, calendar), "EEEMMMd", calendar, locale), grouped(cell.dictations, locale),
                     grouped(cell.words, locale), levelName(counted ? cell.state.level : 0)});
    }
    return rows;
}

}
