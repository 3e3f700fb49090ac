#include "history/HistoryPageModel.h"
#include "HistoryTestItems.h"
#include "history/History.h"
#include "support/EventLoopPump.h"

#include "product/L10n.h"
#include "product/TranslationLanguage.h"

#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace HistoryPageModel;

namespace {

class HistoryPageModelTest : public ::testing::Test {
protected:
    void SetUp() override { L10n::use(L10n::resourcesRoot(), u"en"_s); }
};

QStringList titles(const QList<MenuEntry>& entries)
{
    QStringList result;
    for (const MenuEntry& entry : entries)
        result.append(entry.title() + (entry.isEnabled() ? u""_s : u" (disabled)"_s));
    return result;
}

}

TEST_F(HistoryPageModelTest, FiltersCountsAndTheCountLine)
{
    const QList<HistoryItem> items{historyItem(u"1"_s, u"Coffee at noon"_s),
                                   historyItem(u"2"_s, u"Café au lait"_s, u"translate\u2192fr"_s),
                                   historyItem(u"3"_s, u"Tea later"_s, u"rewrite"_s)};
    EXPECT_EQ(counts({}), (Counts{0, 0, 0}));
    EXPECT_EQ(counts(items), (Counts{3, 2, 1}));

    struct Case {
        Filter filter;
        QString query;
        QStringList ids;
    };
    const QList<Case> cases{
        {Filter::all, u""_s, {u"1"_s, u"2"_s, u"3"_s}},
        {Filter::dictations, u" "_s, {u"1"_s, u"3"_s}},
        {Filter::translations, u""_s, {u"2"_s}},
        {Filter::all, u"CAFE"_s, {u"2"_s}},
        {Filter::dictations, u"cafe"_s, {}},
        {Filter::all, u"zzz"_s, {}},
    };
    for (const Case& c : cases) {
        QStringList ids;
        for (const HistoryItem& item : filtered(items, c.filter, c.query))
            ids.append(item.id);
        EXPECT_EQ(ids, c.ids) << rawValue(c.filter).toStdString() << " " << c.query.toStdString();
    }

    EXPECT_EQ(countLabel(0, false), u"0 dictations"_s);
    EXPECT_EQ(countLabel(1, false), u"1 dictation"_s);
    EXPECT_EQ(countLabel(1234, false), u"1234 dictations"_s);
    EXPECT_EQ(countLabel(1, true), u"1 match"_s);
    EXPECT_EQ(countLabel(2, true), u"2 matches"_s);
    EXPECT_EQ(fromRaw<Filter>(u"translations"), Filter::translations);
    EXPECT_FALSE(fromRaw<Filter>(u"All"));
    EXPECT_TRUE(appliesImmediately(u"abc"_s, false));
    EXPECT_FALSE(appliesImmediately(u"abc"_s, true));
    EXPECT_TRUE(appliesImmediately(u"  "_s, true));
}

TEST_F(HistoryPageModelTest, EmptyStatesInTheirOrder)
{
    const EmptyState off{u"History is off. Your dictations won\u2019t be saved here."_s, std::nullopt};
    const EmptyState none{u"No saved dictations yet."_s, std::nullopt};
    const EmptyState search{u"No dictations match your search."_s, u"Try another word, or clear the search."_s};
    const EmptyState translations{u"No translations yet."_s, u"Translations appear here after you double-press Fn."_s};
    EXPECT_EQ(emptyState(3, 1, Filter::all, u"x"_s, true), std::nullopt);
    EXPECT_EQ(emptyState(0, 0, Filter::all, u"x"_s, false), off);
    EXPECT_EQ(emptyState(0, 0, Filter::translations, u""_s, true), none);
    EXPECT_EQ(emptyState(3, 0, Filter::translations, u"x"_s, true), search);
    EXPECT_EQ(emptyState(3, 0, Filter::translations, u" "_s, true), translations);
    EXPECT_EQ(emptyState(3, 0, Filter::dictations, u""_s, true), none);
    EXPECT_EQ(privacyBody().first(), u"Keeps your last 500 dictations on this computer."_s);
}

TEST_F(HistoryPageModelTest, DayLabels)
{
    const QTimeZone newYork("America/New_York");
    const auto at = [&](int year, int month, int day, int hour, int minute = 0) {
        return QDateTime(QDate(year, month, day), QTime(hour, minute), newYork);
    };
    const auto date = [&](int year, int month, int day, bool withYear) {
        return DayLabel{DayLabel::Kind::date, at(year, month, day, 0), withYear};
    };
    const DayLabel today{DayLabel::Kind::today, {}, false};
    const DayLabel yesterday{DayLabel::Kind::yesterday, {}, false};
    struct Case {
        const char* name;
        QDateTime date;
        QDateTime now;
        DayLabel label;
    };
    const QList<Case> cases{
        {"earlier today", at(2026, 10, 12, 0, 1), at(2026, 10, 12, 23, 59), today},
        {"yesterday evening", at(2026, 10, 11, 22), at(2026, 10, 12, 9), yesterday},
        {"yesterday at midnight", at(2026, 10, 11, 0), at(2026, 10, 12, 23, 59), yesterday},
        {"two days ago", at(2026, 10, 10, 12), at(2026, 10, 12, 9), date(2026, 10, 10, false)},
        {"last year", at(2025, 10, 12, 12), at(2026, 10, 12, 9), date(2025, 10, 12, true)},
        {"after the spring change", at(2026, 3, 8, 12), at(2026, 3, 9, 0, 30), yesterday},
        {"before the spring change", at(2026, 3, 7, 23), at(2026, 3, 9, 0, 30), date(2026, 3, 7, false)},
        {"before the autumn change", at(2026, 10, 31, 23), at(2026, 11, 2, 0, 30), date(2026, 10, 31, false)},
        {"New Year's Eve on 1 January", at(2026, 12, 31, 20), at(2027, 1, 1, 9), yesterday},
        {"30 December on 1 January", at(2026, 12, 30, 20), at(2027, 1, 1, 9), date(2026, 12, 30, true)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dayLabel(c.date, c.now, newYork), c.label) << c.name;

    // 2026-10-12 03:00 UTC: the 12th in Tokyo, still the 11th in New York.
    const QDateTime instant(QDate(2026, 10, 12), QTime(3, 0), Qt::UTC);
    const QDateTime now(QDate(2026, 10, 12), QTime(12, 0), Qt::UTC);
    EXPECT_EQ(dayLabel(instant, now, QTimeZone("Asia/Tokyo")), today);
    EXPECT_EQ(dayLabel(instant, now, newYork), yesterday);
}

TEST_F(HistoryPageModelTest, DayTitlesAndTimesFollowTheLocale)
{
    const QTimeZone berlin("Europe/Berlin");
    const QDateTime monday(QDate(2026, 10, 12), QTime(0, 0), berlin);
    const DayLabel day{DayLabel::Kind::date, monday, false};
    const DayLabel dayWithYear{DayLabel::Kind::date, QDateTime(QDate(2025, 12, 27), QTime(0, 0), berlin), true};
    struct Case {
        QString locale;
        DayLabel label;
        QString title;
    };
    const QList<Case> cases{
        {u"en_US"_s, day, u"Monday, October 12"_s}, {u"en_US"_s, dayWithYear, u"Saturday, December 27, 2025"_s},
        {u"fr"_s, day, u"Lundi 12 octobre"_s},      {u"de"_s, day, u"Montag, 12. Oktober"_s},
        {u"zh_Hans"_s, day, u"10月12日星期一"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dayTitle(c.label, c.locale, berlin), c.title) << c.locale.toStdString();
    EXPECT_EQ(dayTitle({DayLabel::Kind::today, {}, false}, u"de"_s, berlin), u"Today"_s);
    EXPECT_EQ(dayTitle({DayLabel::Kind::yesterday, {}, false}, u"de"_s, berlin), u"Yesterday"_s);

    const QDateTime morning(QDate(2026, 10, 12), QTime(10, 5), berlin);
    EXPECT_EQ(timeText(morning, u"de"_s, berlin), u"10:05"_s);
    EXPECT_TRUE(timeText(morning, u"en_US"_s, berlin).startsWith(u"10:05"_s));
    EXPECT_TRUE(timeText(morning, u"en_US"_s, berlin).endsWith(u"AM"_s));
    EXPECT_EQ(timeText(morning, u"de"_s, QTimeZone("Asia/Tokyo")), u"17:05"_s);
}

TEST_F(HistoryPageModelTest, RowKeysStayUniqueWhenIdsRepeat)
{
    EXPECT_EQ(rowKeys({historyItem(u"a"_s), historyItem(u"b"_s), historyItem(u"a"_s), historyItem(u"a"_s)}),
              (QStringList{u"a"_s, u"b"_s, u"a#2"_s, u"a#3"_s}));
}

TEST_F(HistoryPageModelTest, MetaLinesAndTranslationBadges)
{
    const auto item = [](std::optional<QString> app, const QString& mode) {
        HistoryItem made = historyItem(u"1"_s, u"t"_s, mode);
        made.app = std::move(app);
        return made;
    };
    struct Case {
        HistoryItem item;
        std::optional<QString> text;
        std::optional<QString> badge;
    };
    const QList<Case> cases{
        {item(u"Slack"_s, u"rewrite"_s), u"Slack \u00B7 Full rewrite"_s, std::nullopt},
        {item(std::nullopt, u"light"_s), u"Basic cleanup (local)"_s, std::nullopt},
        {item(u"  "_s, u"verbatim"_s), u"No rewrite"_s, std::nullopt},
        {item(u"Mail"_s, u"mystery"_s), u"Mail"_s, std::nullopt},
        {item(std::nullopt, u"mystery"_s), std::nullopt, std::nullopt},
        {item(u"Slack"_s, u"translate\u2192fr"_s), u"Slack \u00B7"_s, u"Translated to French"_s},
        {item(std::nullopt, u"translate\u2192 xx\t"_s), std::nullopt, u"Translated to xx"_s},
        {item(std::nullopt, u"translate"_s), std::nullopt, u"Translation"_s},
        {item(std::nullopt, u"translate\u2192 "_s), std::nullopt, u"Translation"_s},
    };
    for (const Case& c : cases) {
        const Meta m = meta(c.item);
        EXPECT_EQ(metaText(m), c.text) << c.item.mode.toStdString();
        EXPECT_EQ(m.translation ? std::optional(badgeText(*m.translation)) : std::nullopt, c.badge)
            << c.item.mode.toStdString();
    }
    for (const TranslationLanguage& language : TranslationLanguage::all())
        EXPECT_EQ(translation(u"translate\u2192"_s + language.code).language, language.name);
}

TEST_F(HistoryPageModelTest, ActionsAndMenus)
{
    const HistoryItem withOriginal = historyItem(u"1"_s, u"Hello."_s, u"clean"_s, {}, u"hello"_s);
    const HistoryItem plain = historyItem(u"2"_s, u"Hello."_s, u"clean"_s, {}, u"Hello."_s);
    EXPECT_EQ(rowActions(withOriginal), (QList{RowAction::copy, RowAction::toggleOriginal, RowAction::more}));
    EXPECT_EQ(rowActions(plain), (QList{RowAction::copy, RowAction::more}));
    EXPECT_EQ(titles(rowMenu(withOriginal, false)),
              (QStringList{u"Copy what you said"_s, u""_s, u"Delete from history"_s}));
    EXPECT_EQ(titles(rowMenu(plain, true)), (QStringList{u"Delete from history (disabled)"_s}));
    EXPECT_EQ(titles(contextMenu(withOriginal, false)),
              (QStringList{u"Copy"_s, u"Copy what you said"_s, u""_s, u"Delete from history"_s}));
    EXPECT_EQ(titles(titleMenu(3, false)),
              (QStringList{u"History settings\u2026"_s, u""_s, u"Clear saved history\u2026"_s}));
    EXPECT_EQ(titles(titleMenu(0, false)).last(), u"Clear saved history\u2026 (disabled)"_s);
    EXPECT_EQ(titles(titleMenu(3, true)).last(), u"Clear saved history\u2026 (disabled)"_s);
    for (const MenuEntry& entry : contextMenu(withOriginal, false) + titleMenu(1, false)) {
        const bool destructive
            = entry.kind == MenuEntry::Kind::deleteItem || entry.kind == MenuEntry::Kind::clearHistory;
        EXPECT_EQ(entry.isDestructive(), destructive) << entry.title().toStdString();
    }

    EXPECT_FALSE(writesRefused(QString()));
    EXPECT_FALSE(writesRefused(History::recoveredMessage));
    EXPECT_TRUE(writesRefused(History::unreadableMessage));
    EXPECT_TRUE(writesRefused(u"History could not be saved: The disk is full."_s));
    EXPECT_FALSE(isTruncated(40, 40.5));
    EXPECT_TRUE(isTruncated(40, 40.6));
    EXPECT_EQ(newEnglishKeys().size(), 26);
}

TEST_F(HistoryPageModelTest, DeleteWithUndoPutsTheRowBackOnce)
{
    QTemporaryDir root;
    History history(root.filePath(u"history.json"_s));
    for (const char* id : {"a", "b", "c"})
        history.append(historyItem(QString::fromLatin1(id)));

    EXPECT_FALSE(deleteWithUndo(u"unknown"_s, history));
    const auto toast = deleteWithUndo(u"b"_s, history);
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->text, u"Deleted from history"_s);
    EXPECT_EQ(toast->actionTitle, u"Undo"_s);
    EXPECT_EQ(history.items().size(), 2);
    toast->undo();
    toast->undo();
    QStringList ids;
    for (const HistoryItem& item : history.items())
        ids.append(item.id);
    EXPECT_EQ(ids, (QStringList{u"a"_s, u"b"_s, u"c"_s}));

    EXPECT_TRUE(clearIfWritable(history));
    EXPECT_TRUE(history.items().isEmpty());
}

TEST_F(HistoryPageModelTest, RefusedWritesDeleteAndClearNothing)
{
    QTemporaryDir root;
    const QString path = root.filePath(u"history.json"_s);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not json");
    }
    History history(path, [](const QString&, const QString&) { return false; });
    history.append(historyItem(u"a"_s));
    history.flush();
    ASSERT_TRUE(drainMainQueue());
    EXPECT_FALSE(deleteWithUndo(u"a"_s, history));
    EXPECT_FALSE(clearIfWritable(history));
    EXPECT_EQ(history.items().size(), 1);
}
