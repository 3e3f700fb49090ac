// The window's modal stack: each route request acts once, refusals become
// the alert to show, the settings focus is captured, restored or discarded,
// and sheet content is released when its sheet closes.
#include "hub/window/PortalModalStack.h"
#include "hub/window/PortalToastCenter.h"
#include "navigation/PreferencesAnchor.h"

#include "core/time/VirtualClock.h"
#include "support/EventLoopPump.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

using Outcome = PortalNavigation::Outcome;
using Decision = PortalCloseGuard::Decision;

PortalRouteRequest go(qint64 id, PortalDestination destination, PortalCloseReason reason = PortalCloseReason::route)
{
    return {id, PortalRouteRequest::Go{std::move(destination), reason}};
}

struct FocusLog {
    QStringList calls;
    void attach(PortalModalStack& stack)
    {
        stack.captureSettingsFocus = [this] { calls.append(u"capture"_s); };
        stack.restoreSettingsFocus = [this] { calls.append(u"restore"_s); };
        stack.discardSettingsFocus = [this] { calls.append(u"discard"_s); };
    }
};

}

TEST(PortalModalStackTest, ARequestActsOnceByItsId)
{
    PortalModalStack stack;
    const auto history = go(2, PortalDestination::page(HubPage::history));
    EXPECT_EQ(stack.handle(history), Outcome::applied());
    EXPECT_FALSE(stack.handle(history));
    EXPECT_FALSE(stack.handle(go(1, PortalDestination::page(HubPage::dictionary))));
    EXPECT_EQ(stack.navigation().page, HubPage::history);
    EXPECT_EQ(stack.outcome(2), Outcome::applied());
    EXPECT_FALSE(stack.outcome(1));
    EXPECT_EQ(stack.handle({3, PortalRouteRequest::Reopen{}}), Outcome::applied());
    EXPECT_EQ(stack.navigation().page, HubPage::home);
}

TEST(PortalModalStackTest, RefusalsRaiseTheAlertAndTheSignInAnswerFinishesTheMove)
{
    PortalModalStack stack;
    bool signIn = true;
    bool drafts = false;
    stack.accountChanging = [&] { return signIn; };
    stack.hasDrafts = [&] { return drafts; };
    stack.handle(go(1, PortalDestination::settings(SettingsSection::account)));

    EXPECT_EQ(stack.handle(go(2, PortalDestination::page(HubPage::history), PortalCloseReason::pageShortcut)),
              Outcome::refused(Decision::signInAlert));
    EXPECT_EQ(stack.alert(), Decision::signInAlert);
    EXPECT_TRUE(stack.navigation().settingsOpen());
    stack.resolveSignInAlert(true);
    EXPECT_FALSE(stack.alert());
    EXPECT_EQ(stack.navigation().page, HubPage::history);
    EXPECT_FALSE(stack.navigation().isCovered());

    EXPECT_FALSE(stack.requestCloseTop(PortalCloseReason::escape)) << "nothing covers the page";
    stack.handle(go(3, PortalDestination::settings(std::nullopt)));
    drafts = true;
    EXPECT_TRUE(stack.requestCloseTop(PortalCloseReason::escape));
    EXPECT_EQ(stack.alert(), Decision::finishEditsAlert);
    EXPECT_EQ(stack.draftRefusals(), 1);
    EXPECT_TRUE(stack.navigation().settingsOpen());
    stack.dismissFinishEditsAlert();
    EXPECT_FALSE(stack.alert());
    EXPECT_FALSE(stack.navigation().pending);
}

TEST(PortalModalStackTest, SettingsFocusIsCapturedRestoredOrDiscarded)
{
    struct Case {
        const char* name;
        std::function<void(PortalModalStack&, bool& drafts)> run;
        QStringList calls;
    };
    const Case cases[] = {
        {"closed over the same page",
         [](PortalModalStack& stack, bool&) {
             stack.handle(go(1, PortalDestination::settings(std::nullopt)));
             stack.requestCloseTop(PortalCloseReason::escape);
         },
         {u"capture"_s, u"restore"_s}},
        {"left for another page",
         [](PortalModalStack& stack, bool&) {
             stack.handle(go(1, PortalDestination::settings(std::nullopt)));
             stack.handle(go(2, PortalDestination::page(HubPage::history)));
         },
         {u"capture"_s, u"discard"_s}},
        {"refused over a sheet with a draft",
         [](PortalModalStack& stack, bool& drafts) {
             stack.presentSheet(u"word-sheet"_s, new QWidget);
             drafts = true;
             stack.handle(go(1, PortalDestination::settings(std::nullopt)));
         },
         {u"capture"_s, u"discard"_s}},
        {"the preferences page opens without a capture",
         [](PortalModalStack& stack, bool&) { stack.handle(go(1, PortalDestination::page(HubPage::preferences))); },
         {}},
    };
    for (const Case& test : cases) {
        PortalModalStack stack;
        bool drafts = false;
        stack.hasDrafts = [&] { return drafts; };
        FocusLog log;
        log.attach(stack);
        test.run(stack, drafts);
        EXPECT_EQ(log.calls, test.calls) << test.name;
    }
}

TEST(PortalModalStackTest, SheetContentLivesAsLongAsItsSheet)
{
    PortalModalStack stack;
    QPointer<QWidget> content = new QWidget;
    stack.presentSheet(u"word-sheet"_s, content);
    EXPECT_TRUE(stack.isPresenting(u"word-sheet"_s));
    EXPECT_EQ(stack.sheets().value(u"word-sheet"_s), content);
    EXPECT_TRUE(stack.requestCloseTop(PortalCloseReason::scrim));
    EXPECT_FALSE(stack.isPresenting(u"word-sheet"_s));
    EXPECT_FALSE(stack.sheets().contains(u"word-sheet"_s));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(content.isNull());
}

TEST(PortalToastCenterTest, ANewerToastReplacesTheOlderAndExpiresOnItsOwn)
{
    VirtualClock clock;
    PortalToastCenter toasts(&clock);
    const PortalToastMessage first(u"Copied"_s, {}, std::nullopt, false, nullptr);
    const PortalToastMessage second(u"Deleted from history"_s, {}, u"Undo"_s, false, [] {});
    toasts.show(first, true);
    clock.advance(1s);
    toasts.show(second, true);
    clock.advance(1s); // the first's expiry would have come now
    ASSERT_TRUE(toasts.current());
    EXPECT_EQ(toasts.current()->id, second.id);
    clock.advance(3999ms);
    EXPECT_TRUE(toasts.current());
    clock.advance(1ms);
    EXPECT_FALSE(toasts.current());

    const PortalToastMessage sticky(u"Saved"_s, {}, std::nullopt, true, nullptr);
    toasts.show(sticky, true);
    toasts.show(first, false);
    clock.advance(10s);
    EXPECT_TRUE(toasts.current()) << "a seeded toast never expires";
    toasts.dismiss();
    EXPECT_FALSE(toasts.current());
}
