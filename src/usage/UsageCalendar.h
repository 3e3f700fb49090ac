#pragma once
// The calendar the insights count days in: always Gregorian (whatever the
// user's own calendar), in a time zone, with the week's first day and the
// fewest days of a first week taken from the user's locale.
#include <QDate>
#include <QTimeZone>

struct UsageCalendar {
    QTimeZone zone = QTimeZone::utc();
    // 1 = Sunday ... 7 = Saturday, as calendars number weekdays.
    int firstWeekday = 1;
    int minimumDaysInFirstWeek = 1;

    // The system's time zone and the system locale's first day of the week.
    static UsageCalendar current();

    // Weekday of `date`, 1 = Sunday ... 7 = Saturday.
    static int weekday(const QDate& date) { return date.dayOfWeek() % 7 + 1; }
    // `date` moved back to the first day of its week.
    QDate startOfWeek(const QDate& date) const { return date.addDays(-((weekday(date) - firstWeekday + 7) % 7)); }

    bool operator==(const UsageCalendar&) const = default;
};
