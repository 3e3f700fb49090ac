#include "usage/UsageDayKeys.h"

#include <optional>

namespace UsageDayKeys {

namespace {

std::optional<int> number(QStringView digits)
{
    bool ok = false;
    const int value = digits.toInt(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

QDate parsed(const QString& key)
{
    if (key.size() != 10)
        return {};
    const auto year = number(QStringView(key).mid(0, 4));
    const auto month = number(QStringView(key).mid(5, 2));
    const auto day = number(QStringView(key).mid(8, 2));
    if (!year || !month || !day)
        return {};
    return QDate(*year, *month, *day);
}

}

QString keyOf(const QDate& date)
{
    // QDate has no year 0: 1 BCE is -1, astronomically 0.
    const qint64 year = date.year() < 0 ? qint64(date.year()) + 1 : date.year();
    return QString::asprintf("%04lld-%02d-%02d", static_cast<long long>(year), date.month(), date.day());
}

QDate dateOf(const QString& key)
{
    if (key.size() != 10)
        return {};
    // Exactly "dddd-dd-dd" in ASCII digits (no full-width or other digits),
    // so the numbers read back to the same text whenever the date exists.
    int fields[3] = {0, 0, 0};
    for (qsizetype i = 0; i < key.size(); ++i) {
        const char16_t c = key.at(i).unicode();
        if (i == 4 || i == 7) {
            if (c != u'-')
                return {};
            continue;
        }
        if (c < u'0' || c > u'9')
            return {};
        int& field = fields[i < 4 ? 0 : i < 7 ? 1 : 2];
        field = field * 10 + (c - u'0');
    }
    if (fields[0] < 1)
        return {};
    return QDate(fields[0], fields[1], fields[2]);
}

QString dayKey(const QDateTime& instant, const QTimeZone& zone)
{
    return keyOf(instant.toTimeZone(zone).date());
}

bool isDayKey(const QString& key)
{
    return dateOf(key).isValid();
}

QString dayAfter(const QString& key)
{
    const QDate date = parsed(key);
    if (!date.isValid())
        return key;
    const QDate next = date.addDays(1);
    return next.isValid() ? keyOf(next) : key;
}

}
