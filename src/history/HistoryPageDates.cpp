// The history page's day headings and row times, formatted by ICU in the
// interface language's locale.
#include "history/HistoryFilter.h"
#include "history/HistoryPageModel.h"

#include "core/text/IcuText.h"
#include "core/text/TextMemo.h"
#include "product/L10n.h"

#include <memory>
#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

using namespace Qt::StringLiterals;

namespace HistoryPageModel {

namespace {

using Formatter = std::shared_ptr<icu::DateFormat>;

// "EEEEMMMMd" / "EEEEMMMMdy": the locale's own arrangement of those fields,
// capitalised to begin a sentence ("Lundi 12 octobre").
Formatter makeDayFormatter(const QString& locale, bool withYear)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale where(locale.toUtf8().constData());
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(where, status));
    if (U_FAILURE(status))
        return nullptr;
    const icu::UnicodeString pattern = generator->getBestPattern(withYear ? u"EEEEMMMMdy" : u"EEEEMMMMd", status);
    auto format = std::make_shared<icu::SimpleDateFormat>(pattern, where, status);
    if (U_FAILURE(status))
        return nullptr;
    format->setContext(UDISPCTX_CAPITALIZATION_FOR_BEGINNING_OF_SENTENCE, status);
    return format;
}

Formatter makeTimeFormatter(const QString& locale)
{
    return Formatter(
        icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, icu::Locale(locale.toUtf8().constData())));
}

// Made once per locale and thread: building a formatter loads locale data.
Formatter formatter(const QString& locale, const QString& kind)
{
    thread_local TextMemo<Formatter> memo;
    return memo.get(kind + u'|' + locale, [&] {
        if (kind == u"time"_s)
            return makeTimeFormatter(locale);
        return makeDayFormatter(locale, kind == u"year"_s);
    });
}

QString format(const Formatter& formatter, const QDateTime& date, const QTimeZone& zone)
{
    if (!formatter)
        return QString();
    const QByteArray zoneId = zone.id();
    formatter->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zoneId.constData())));
    icu::UnicodeString text;
    formatter->format(UDate(date.toMSecsSinceEpoch()), text);
    return IcuText::toQString(text);
}

}

DayLabel dayLabel(const QDateTime& date, const QDateTime& now, const QTimeZone& zone)
{
    const QDateTime day = HistoryFilter::startOfDay(date, zone);
    const QDate today = now.toTimeZone(zone).date();
    const QDate dated = date.toTimeZone(zone).date();
    if (dated == today)
        return {DayLabel::Kind::today, {}, false};
    // Calendar days, not 24-hour steps: across a daylight-saving change the
    // day before is 23 or 25 hours long.
    if (dated == today.addDays(-1))
        return {DayLabel::Kind::yesterday, {}, false};
    return {DayLabel::Kind::date, day, dated.year() != today.year()};
}

QString dayTitle(const DayLabel& label, const QString& locale, const QTimeZone& zone)
{
    switch (label.kind) {
    case DayLabel::Kind::today:
        return L10n::show(u"Today"_s);
    case DayLabel::Kind::yesterday:
        return L10n::show(u"Yesterday"_s);
    case DayLabel::Kind::date:
        break;
    }
    return format(formatter(locale, label.withYear ? u"year"_s : u"day"_s), label.day, zone);
}

QString timeText(const QDateTime& date, const QString& locale, const QTimeZone& zone)
{
    return format(formatter(locale, u"time"_s), date, zone);
}

}
