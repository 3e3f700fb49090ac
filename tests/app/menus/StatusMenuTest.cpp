// The status menu: its entries and their enabled state for each phase and
// readiness, the symbol, the delayed dictation commands and the update
// command's refusal over unsaved edits.
#include "app/menus/StatusMenu.h"
#include "app/TrayStatusItem.h"
#include "core/time/VirtualClock.h"
#include "support/EventLoopPump.h"

#include <QMenu>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Phase = DictationController::Phase;

namespace {

struct World {
    Phase phase = Phase::idle;
    bool handsFree = false, hotkey = true, accessibility = true, microphone = true, setup = true, connection = true;
    bool recovery = false, configured = true, updateReady = false, drafts = false, sheet = false, meeting = false;
    QStringList effects;
    VirtualClock clock;
    std::unique_ptr<StatusMenu> menu;

    World()
    {
        StatusMenu::Inputs in;
        in.phase = [this] { return phase; };
        in.handsFree = [this] { return handsFree; };
        in.hotkeyRunning = [this] { return hotkey; };
        in.accessibilityGranted = [this] { return accessibility; };
        in.microphoneAuthorized = [this] { return microphone; };
        in.completedSetup = [this] { return setup; };
        in.connectionReady = [this] { return connection; };
        in.triggerShortName = [] { return QStringLiteral("Right Ctrl"); };
        in.recoveryAvailable = [this] { return recovery; };
        in.translationLanguageNative = [] { return QStringLiteral("Français"); };
        in.updatesConfigured = [this] { return configured; };
        in.updateReady = [this] { return updateReady; };
        in.hasDrafts = [this] { return drafts; };
        in.hasSheet = [this] { return sheet; };
        in.meetingDetailsAvailable = [this] { return meeting; };
        StatusMenu::Effects out;
        const auto note = [this](const char* name) { return [this, name] { effects << QString::fromLatin1(name); }; };
        out.finishDictation = note("finish");
        out.tapTrigger = note("tap");
        out.startTranslation = note("translate");
        out.cancelDictation = note("cancel");
        out.bringEditsForward = note("bringForward");
        out.showFinishEditsAlert = note("alert");
        out.showAboutSection = note("about");
        out.refreshUpdateInteraction = note("refresh");
        out.restartToUpdate = note("restart");
        out.checkForUpdates = note("check");
        menu = std::make_unique<StatusMenu>(std::move(in), std::move(out), clock);
    }

    // "-" for a separator, "(title)" for a disabled entry, as the tray shows it.
    QStringList shown() const
    {
        QMenu rendered;
        TrayStatusItem::fill(
            rendered, menu->entries(), [this](MenuAction a) { return menu->validate(a); }, [](MenuAction) {});
        QStringList titles;
        for (const QAction* action : rendered.actions())
            titles << (action->isSeparator()     ? QStringLiteral("-")
                           : action->isEnabled() ? action->text()
                                                 : u'(' + action->text() + u')');
        return titles;
    }
};

}

TEST(StatusMenuTest, EntriesAndTheirStateForEachPhaseAndReadiness)
{
    struct Case {
        const char* name;
        std::function<void(World&)> setUp;
        QStringList shown;
        const char* symbol;
    };
    const QString tail = QStringLiteral("-|Open Talvenora Quive|Settings…|Check for Updates…|-|Quit Talvenora Quive");
    const auto list = [&tail](const QString& head) { return (head + u'|' + tail).split(u'|'); };
    const Case cases[] = {
        {"idle and ready", [](World&) {},
         list(QStringLiteral("(Ready · Right Ctrl to dictate)|-|Start Dictation|Record Meeting Transcript|Meeting "
                             "recordings|Start Translation to Français")),
         "waveform.and.mic"},
        {"monitor stopped, accessibility granted", [](World& w) { w.hotkey = false; },
         list(QStringLiteral("(Shortcut needs attention)|Check shortcut setup…|-|Start Dictation|Record Meeting "
                             "Transcript|Meeting recordings|Start Translation to Français")),
         "mic.slash"},
        {"monitor stopped, no accessibility",
         [](World& w) {
             w.hotkey = false;
             w.accessibility = false;
         },
         list(QStringLiteral("(Permissions need attention)|Check Accessibility access…|-|Start Dictation|Record "
                             "Meeting Transcript|Meeting recordings|Start Translation to Français")),
         "mic.slash"},
        {"setup unfinished, with a recovery",
         [](World& w) {
             w.setup = false;
             w.recovery = true;
         },
         list(QStringLiteral("(Finish setup to get started)|-|Start Dictation|Record Meeting Transcript|Meeting "
                             "recordings|Recover Saved Recording…|Start Translation to Français")),
         "waveform.and.mic"},
        {"no connection", [](World& w) { w.connection = false; },
         list(QStringLiteral("(Dictation connection unavailable)|-|Start Dictation|Record Meeting Transcript|Meeting "
                             "recordings|Start Translation to Français")),
         "waveform.and.mic"},
        {"recording hands-free with a meeting",
         [](World& w) {
             w.phase = Phase::recording;
             w.handsFree = true;
             w.meeting = true;
         },
         list(QStringLiteral("(Listening (hands-free)…)|-|Finish Dictation|Meeting details|Meeting recordings|(Start "
                             "Translation to Français)")),
         "waveform"},
        {"processing", [](World& w) { w.phase = Phase::processing; },
         list(QStringLiteral("(Finishing…)|-|Meeting recordings|(Start Translation to Français)")), "sparkles"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        c.setUp(w);
        EXPECT_EQ(w.shown(), c.shown);
        EXPECT_EQ(StatusMenuModel::symbolName(w.phase, w.hotkey), QString::fromLatin1(c.symbol));
    }
}

TEST(StatusMenuTest, TheUpdateEntryFollowsTheUpdater)
{
    World w;
    w.updateReady = true;
    w.drafts = true;
    const QStringList shown = w.shown();
    const auto hint = shown.indexOf(QStringLiteral("(Save, add or clear unfinished edits to update)"));
    ASSERT_NE(hint, -1);
    EXPECT_EQ(shown.at(hint + 1), u"Restart to Update…");

    World off;
    off.configured = false;
    EXPECT_TRUE(off.shown().contains(QStringLiteral("(Updates Are Off in This Build)")));
    EXPECT_FALSE(off.menu->validate(MenuAction::checkForUpdates).enabled);
    EXPECT_FALSE(off.menu->validate(MenuAction::cancelDictation).enabled);
    off.phase = Phase::processing;
    EXPECT_TRUE(off.menu->validate(MenuAction::cancelDictation).enabled);
}

TEST(StatusMenuTest, DictationCommandsRunAQuarterSecondLater)
{
    World w;
    w.menu->perform(MenuAction::toggleDictation);
    w.clock.advance(249ms);
    EXPECT_TRUE(w.effects.isEmpty());
    w.clock.advance(1ms);
    EXPECT_EQ(w.effects, QStringList{QStringLiteral("tap")});

    // The phase is read when the command runs, not when it was chosen.
    w.effects.clear();
    w.menu->perform(MenuAction::toggleDictation);
    w.phase = Phase::recording;
    w.clock.advance(250ms);
    EXPECT_EQ(w.effects, QStringList{QStringLiteral("finish")});

    w.effects.clear();
    w.phase = Phase::processing;
    w.menu->perform(MenuAction::toggleDictation);
    w.menu->perform(MenuAction::cancelDictation);
    EXPECT_EQ(w.effects, QStringList{QStringLiteral("cancel")}) << "cancel runs at once";
    w.clock.advance(250ms);
    EXPECT_EQ(w.effects, QStringList{QStringLiteral("cancel")}) << "no toggle while processing";

    // A menu gone before the delay ends does nothing.
    w.phase = Phase::idle;
    w.menu->perform(MenuAction::startTranslation);
    w.menu.reset();
    w.clock.advance(250ms);
    EXPECT_EQ(w.effects, QStringList{QStringLiteral("cancel")});
}

TEST(StatusMenuTest, CheckForUpdatesNeverRestartsOverAnUnsavedEdit)
{
    struct Case {
        const char* name;
        bool drafts, sheet, ready;
        const char* effects;
    };
    const Case cases[] = {
        {"nothing open", false, false, false, "about refresh check"},
        {"update ready", false, false, true, "about refresh restart"},
        {"unsaved edit, update ready", true, false, true, "bringForward alert"},
        {"unsaved edit, nothing ready", true, false, false, "bringForward refresh check"},
        {"a sheet open", false, true, false, "bringForward alert"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        w.drafts = c.drafts;
        w.sheet = c.sheet;
        w.updateReady = c.ready;
        w.menu->perform(MenuAction::checkForUpdates);
        ASSERT_TRUE(drainMainQueue());
        EXPECT_EQ(w.effects, QString::fromLatin1(c.effects).split(u' '));
    }
}
