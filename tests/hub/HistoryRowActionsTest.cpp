// A history row's named actions for assistive technologies: which it offers
// in which state, and that each does what its name says.
#include "hub/pages/history/HistoryPortalRow.h"

#include "core/time/VirtualClock.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

HistoryItem item(bool differs)
{
    HistoryItem item;
    item.id = u"item-1"_s;
    item.date = QDateTime(QDate(2026, 10, 14), QTime(12, 0), QTimeZone::utc());
    item.text = u"Send the notes to Maria."_s;
    item.raw = differs ? u"um send the notes to maria"_s : item.text;
    item.mode = u"clean"_s;
    return item;
}

}

TEST(HistoryRowActionsTest, NamesFollowTheRowsState)
{
    struct Case {
        const char* name;
        bool differs;
        bool expanded;
        bool showingOriginal;
        bool writesRefused;
        QStringList names;
    };
    const Case cases[] = {
        {"plain", false, false, false, false, {u"Copy"_s, u"Delete from history"_s}},
        {"writes refused", false, false, false, true, {u"Copy"_s}},
        {"expanded, with what was said",
         true,
         true,
         false,
         false,
         {u"Copy"_s, u"Show less"_s, u"Show what you said"_s, u"Copy what you said"_s, u"Delete from history"_s}},
        {"showing what was said",
         true,
         false,
         true,
         true,
         {u"Copy"_s, u"Hide what you said"_s, u"Copy what you said"_s}},
    };
    VirtualClock clock;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        HistoryPortalRow::Options options;
        options.expanded = test.expanded;
        options.showingOriginal = test.showingOriginal;
        options.writesRefused = test.writesRefused;
        HistoryPortalRow row(item(test.differs), options, {}, clock);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&row);
        ASSERT_TRUE(accessible && accessible->actionInterface());
        EXPECT_EQ(accessible->actionInterface()->actionNames(), test.names);
    }
}

TEST(HistoryRowActionsTest, EachActionDoesWhatItSays)
{
    VirtualClock clock;
    QStringList done;
    HistoryPortalRow::Actions actions;
    actions.toggleExpanded = [&] { done << u"expand"_s; };
    actions.toggleOriginal = [&] { done << u"original"_s; };
    actions.remove = [&] { done << u"remove"_s; };
    actions.copyText = [&](const QString& text) { done << u"copied: "_s + text; };
    actions.toast = [](const QString&) {};
    HistoryPortalRow::Options options;
    options.expanded = true;
    HistoryPortalRow row(item(true), options, actions, clock);
    QAccessibleActionInterface* named = QAccessible::queryAccessibleInterface(&row)->actionInterface();
    for (const QString& name : named->actionNames())
        named->doAction(name);
    EXPECT_EQ(done,
              (QStringList{u"copied: Send the notes to Maria."_s, u"expand"_s, u"original"_s,
                           u"copied: um send the notes to maria"_s, u"remove"_s}));
}
