#include "usage/InsightsFormat.h"

#include "product/L10n.h"

#include "core/l10n/MessageResolver.h"
#include "core/text/IcuText.h"

#include <QHash>
#include <cmath>
#include <limits>
#include <unicode/numberformatter.h>

using namespace Qt::StringLiterals;

namespace InsightsFormat {

namespace {

struct Formatters {
    icu::number::LocalizedNumberFormatter grouped;
    icu::number::LocalizedNumberFormatter compact;
};

// Making an ICU formatter loads the locale's data; the few locales a thread
// meets keep theirs.
const Formatters& formatters(const QLocale& locale)
{
    thread_local QHash<QString, Formatters> made;
    const QString name = locale.name();
    auto found = made.constFind(name);
    if (found == made.cend()) {
        const icu::Locale icuLocale(name.toUtf8().constData());
        namespace n = icu::number;
        found = made.insert(name,
                            Formatters{n::NumberFormatter::withLocale(icuLocale),
                                       n::NumberFormatter::withLocale(icuLocale)
                                           .notation(n::Notation::compactShort())
                                           .precision(n::Precision::minMaxFraction(0, 1))});
    }
    return *found;
}

QString formatted(const icu::number::LocalizedNumberFormatter& formatter, qint64 n)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text = formatter.formatInt(n, status).toString(status);
    return U_SUCCESS(status) && text.length() > 0 ? IcuText::toQString(text) : QString::number(n);
}

// Halves away from zero, held within the integers.
qint64 rounded(double value)
{
    const double r = std::round(value);
    if (!(r > double(std::numeric_limits<qint64>::min())))
        return std::numeric_limits<qint64>::min();
    if (!(r < double(std::numeric_limits<qint64>::max())))
        return std::numeric_limits<qint64>::max();
    return qint64(r);
}

}

QLocale interfaceLocale()
{
    return QLocale(L10n::resolver()->language());
}

QString count(qint64 n, const QLocale& locale)
{
    return formatted(formatters(locale).grouped, n);
}

QString compactCount(qint64 n, const QLocale& locale)
{
    if (n <= -1000 || n >= 1000)
        return formatted(formatters(locale).compact, n);
    return count(n, locale);
}

QList<InsightsNumber> words(qint64 n)
{
    return {{double(n), u"words"_s, true}};
}

QList<InsightsNumber> time(double seconds)
{
    if (!std::isfinite(seconds))
        return {};
    const double magnitude = std::fabs(seconds);
    const double wholeSeconds = std::round(magnitude);
    if (wholeSeconds < 60)
        return {{wholeSeconds, u"sec"_s, false}};
    const double minutes = std::round(magnitude / 60);
    if (minutes < 60)
        return {{minutes, u"min"_s, false}};
    const double hours = std::floor(minutes / 60);
    const double rest = minutes - hours * 60;
    QList<InsightsNumber> parts{{hours, u"hr"_s, false}};
    if (rest != 0)
        parts.append({rest, u"min"_s, false});
    return parts;
}

QString number(const InsightsNumber& part, double progress, const QLocale& locale)
{
    const double shown = std::isnan(progress) ? 0 : std::clamp(progress, 0.0, 1.0);
    const qint64 value = rounded(part.value * shown);
    return part.compact ? compactCount(value, locale) : count(value, locale);
}

QString text(const QList<InsightsNumber>& parts, const QLocale& locale)
{
    QStringList written;
    for (const InsightsNumber& part : parts)
        written.append(number(part, 1, locale) + u' ' + L10n::show(part.unit));
    return written.join(u' ');
}

QString dayUnit(qint64 n)
{
    return n == 1 ? u"day"_s : u"days"_s;
}

}
