#include "usage/UsageCalendar.h"

#include <QLocale>

UsageCalendar UsageCalendar::current()
{
    UsageCalendar calendar;
    calendar.zone = QTimeZone::systemTimeZone();
    // Qt numbers Monday 1 ... Sunday 7.
    calendar.firstWeekday = int(QLocale::system().firstDayOfWeek()) % 7 + 1;
    // ISO weeks (a Monday start) need four days in the first week.
    calendar.minimumDaysInFirstWeek = calendar.firstWeekday == 2 ? 4 : 1;
    return calendar;
}
