#include "history/HistoryFilter.h"
#include "HistoryTestItems.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(HistoryFilterTest, SearchIgnoresCaseAndAccentsInTextRecognisedTextAndApp)
{
    HistoryItem item = historyItem(u"1"_s, u"Meet at the Café Olé"_s, u"clean"_s, {}, u"meet at the cafe ole"_s);
    item.app = u"Slack"_s;
    HistoryItem noApp = item;
    noApp.app.reset();
    HistoryItem rawOnly = historyItem(u"2"_s, u"Final words"_s, u"clean"_s, {}, u"ÜBER spoken words"_s);
    struct Case {
        const HistoryItem& item;
        QString query;
        bool matches;
    };
    const QList<Case> cases{
        {item, u"cafe ole"_s, true},  {item, u"CAFÉ"_s, true},        {item, u"SLACK"_s, true},
        {noApp, u"slack"_s, false},   {item, u"   "_s, true},         {item, u"\n café \t"_s, true},
        {item, u"ole cafe"_s, false}, // one string, not words
        {item, u"clean"_s, false}, // the mode is not searched
        {item, u"openai"_s, false}, // nor the engine
        {rawOnly, u"uber"_s, true},   {rawOnly, u"nowhere"_s, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HistoryFilter::matches(c.item, c.query), c.matches) << c.query.toStdString();
}

TEST(HistoryFilterTest, TranslationsAndWhatYouSaid)
{
    EXPECT_TRUE(HistoryFilter::isTranslation(historyItem(u"1"_s, u"t"_s, u"translate"_s)));
    EXPECT_TRUE(HistoryFilter::isTranslation(historyItem(u"1"_s, u"t"_s, u"translate\u2192fr"_s)));
    EXPECT_FALSE(HistoryFilter::isTranslation(historyItem(u"1"_s, u"t"_s, u"Translate\u2192fr"_s)));
    EXPECT_FALSE(HistoryFilter::isTranslation(historyItem(u"1"_s, u"t"_s, u"rewrite"_s)));

    struct Case {
        QString raw;
        QString text;
        bool shows;
    };
    const QList<Case> cases{
        {u""_s, u"Hello."_s, false},         {u"  \n"_s, u"Hello."_s, false},
        {u" Hello. "_s, u"Hello."_s, false}, {u"Cafe\u0301"_s, u"Café"_s, false}, // canonically equivalent
        {u"hello."_s, u"Hello."_s, true},    {u"Hello"_s, u"Hello."_s, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HistoryFilter::showsOriginal(historyItem(u"1"_s, c.text, u"clean"_s, {}, c.raw)), c.shows)
            << c.raw.toStdString();
    }
}

namespace {

QList<HistoryItem> itemsAt(const QList<QDateTime>& dates)
{
    QList<HistoryItem> items;
    for (const QDateTime& date : dates)
        items.append(historyItem(QString::number(items.size()), u"t"_s, u"clean"_s, date));
    return items;
}

QList<QStringList> groupIds(const QList<HistoryDayGroup>& groups)
{
    QList<QStringList> result;
    for (const HistoryDayGroup& group : groups) {
        QStringList ids;
        for (const HistoryItem& item : group.items)
            ids.append(item.id);
        result.append(ids);
    }
    return result;
}

}

TEST(HistoryFilterTest, DayGroupsFollowLocalMidnightNewestFirst)
{
    const QTimeZone newYork("America/New_York");
    const auto at = [&](int month, int day, int hour, int minute) {
        return QDateTime(QDate(2026, month, day), QTime(hour, minute), newYork);
    };
    EXPECT_TRUE(HistoryFilter::dayGroups({}, newYork).isEmpty());

    struct Case {
        const char* name;
        QList<QDateTime> dates; // store order, oldest first
        QList<QStringList> groups;
    };
    const QList<Case> cases{
        {"either side of midnight", {at(10, 11, 23, 50), at(10, 12, 0, 10)}, {{u"1"_s}, {u"0"_s}}},
        {"the 23-hour spring day", {at(3, 8, 0, 30), at(3, 8, 12, 0), at(3, 8, 23, 30)}, {{u"2"_s, u"1"_s, u"0"_s}}},
        {"the 25-hour autumn day",
         {at(11, 1, 0, 30), at(11, 1, 1, 30), at(11, 1, 23, 30), at(11, 2, 0, 5)},
         {{u"3"_s}, {u"2"_s, u"1"_s, u"0"_s}}},
        {"out of store order", {at(5, 2, 9, 0), at(5, 1, 9, 0), at(5, 2, 10, 0)}, {{u"2"_s, u"0"_s}, {u"1"_s}}},
    };
    for (const Case& c : cases) {
        const QList<HistoryDayGroup> groups = HistoryFilter::dayGroups(itemsAt(c.dates), newYork);
        EXPECT_EQ(groupIds(groups), c.groups) << c.name;
        for (const HistoryDayGroup& group : groups)
            EXPECT_EQ(group.day.toTimeZone(newYork).time(), QTime(0, 0)) << c.name;
    }
}

TEST(HistoryFilterTest, TheCalendarsTimeZoneDecidesTheDay)
{
    // 2026-10-12 14:30 UTC is the 12th in New York and 23:30 on the 12th in
    // Tokyo; 16:00 UTC is still the 12th in New York but the 13th in Tokyo.
    const QList<HistoryItem> items = itemsAt({QDateTime(QDate(2026, 10, 12), QTime(14, 30), Qt::UTC),
                                              QDateTime(QDate(2026, 10, 12), QTime(16, 0), Qt::UTC)});
    EXPECT_EQ(groupIds(HistoryFilter::dayGroups(items, QTimeZone("America/New_York"))),
              (QList<QStringList>{{u"1"_s, u"0"_s}}));
    EXPECT_EQ(groupIds(HistoryFilter::dayGroups(items, QTimeZone("Asia/Tokyo"))),
              (QList<QStringList>{{u"1"_s}, {u"0"_s}}));
}
