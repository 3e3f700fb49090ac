// The monitor over the real X11 keyboard of the private test display: keys
// typed with XTest (as another program would: they count as the user's)
// reach the handler with uptime stamps; a taken key never reaches the
// focused field of the text-field test application and other keys do; the
// application's own keystrokes pass untouched; a connection the server
// drops is reported once and comes back after the back-off.
#include "core/time/LiveClock.h"
#include "core/time/VirtualClock.h"
#include "platform/SyntheticKeyboard.h"
#include "platform/Workspace.h"
#include "platform/linux/X11GlobalKeyboard.h"
#include "platform/linux/X11KeyboardTap.h"
#include "product/TriggerKeyCaptureError.h"
#include "support/EventLoopPump.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/TextFieldTargetProcess.h"
#include "trigger/HotkeyMonitor.h"
#include "trigger/ShortcutAvailability.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

bool desktopRequired()
{
    return qEnvironmentVariable("VORLENTIC_TEST_DESKTOP") == QStringLiteral("1");
}

struct LiveMonitor : ::testing::Test {
    std::unique_ptr<TextFieldTargetProcess> target;
    Display* user = nullptr; // the test's own connection: the user's hands
    VirtualClock clock;
    std::unique_ptr<HotkeyMonitor> monitor;
    X11KeyboardTap* tap = nullptr;
    QList<HotkeyEvent> events;
    QList<Clock::Duration> stamps;
    QList<bool> consumed;

    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("VORLENTIC_TEST_DISPLAY")) {
            if (desktopRequired())
                FAIL() << "scripts/test started no private display";
            GTEST_SKIP() << "needs the private desktop scripts/test starts (Xvfb)";
        }
        user = XOpenDisplay(qgetenv("VORLENTIC_TEST_DISPLAY").constData());
        ASSERT_TRUE(user);
        target = std::make_unique<TextFieldTargetProcess>();
        QString failure;
        ASSERT_TRUE(target->start(QStringLiteral(VORLENTIC_TEXT_FIELD_TARGET), &failure)) << failure.toStdString();
        ASSERT_TRUE(pumpUntil(
            [&] {
                const auto front = Workspace::shared().frontmostApplication();
                return front && front->processIdentifier == target->pid();
            },
            10s))
            << "the test application never came to the front";
        ASSERT_EQ(target->command("focus line"), QByteArray("ok"));

        HotkeyMonitor::Dependencies dependencies = HotkeyMonitor::Dependencies::live();
        dependencies.clock = &clock;
        dependencies.makeConnection = [this](HotkeyMonitor& m) -> std::unique_ptr<KeyboardTap> {
            QPointer<HotkeyMonitor> weak(&m);
            auto opened = X11KeyboardTap::open(
                [weak](const KeyboardEvent& event) { return weak ? weak->handle(event) : false; });
            tap = opened.get();
            return opened;
        };
        monitor = std::make_unique<HotkeyMonitor>(dependencies);
        monitor->setTriggerKeys({TriggerKey::fn});
        monitor->setHandler([this](const HotkeyEvent& event) {
            events.append(event);
            stamps.append(monitor->eventTimestamp().value_or(Clock::Duration{}));
            consumed.append(monitor->eventConsumed());
            return true;
        });
        ASSERT_TRUE(monitor->start());
        // The field shows what reaches it; wait until it has the keyboard
        // (the window manager hands it over a moment after the window shows).
        bool focused = false;
        for (int attempt = 0; attempt < 20 && !focused; ++attempt) {
            tapKey(XK_x);
            focused = pumpUntil([&] { return field().contains(u'x'); }, 500ms);
        }
        ASSERT_TRUE(focused) << "the test field never got the keyboard";
        target->set(QStringLiteral("line"), QString(), 0);
    }

    void TearDown() override
    {
        monitor.reset();
        target.reset();
        if (user)
            XCloseDisplay(user);
    }

    void key(KeySym symbol, bool press)
    {
        XTestFakeKeyEvent(user, XKeysymToKeycode(user, symbol), press ? True : False, CurrentTime);
        XSync(user, False);
    }

    void tapKey(KeySym symbol)
    {
        key(symbol, true);
        key(symbol, false);
    }

    QString field() { return target->get(QStringLiteral("line")).first; }

    bool typeAndWait(KeySym symbol, const QString& expected)
    {
        tapKey(symbol);
        return pumpUntil([&] { return field() == expected; }, 5s);
    }
};

}

TEST_F(LiveMonitor, APressAndReleaseReachTheHandlerWithUptimeStamps)
{
    const Clock::Duration before = LiveClock::shared().uptime();
    key(XK_Control_R, true);
    key(XK_Control_R, false);
    ASSERT_TRUE(pumpUntil([&] { return events.size() >= 2; }, 5s));
    const Clock::Duration after = LiveClock::shared().uptime();
    EXPECT_EQ(events,
              (QList<HotkeyEvent>{HotkeyEvent::triggerDown(TriggerKey::fn), HotkeyEvent::triggerUp(TriggerKey::fn)}));
    for (const Clock::Duration stamp : stamps) {
        EXPECT_GE(stamp, before);
        EXPECT_LE(stamp, after);
    }
    EXPECT_LE(stamps[0], stamps[1]);
    EXPECT_EQ(consumed, (QList<bool>{true, true}));
}

TEST_F(LiveMonitor, ATakenKeyNeverReachesTheFieldAndOtherKeysDo)
{
    QList<int> targets;
    monitor->setTranslationSlots([] { return 2; });
    monitor->setTranslationTargetHandler([&](int slot) { targets.append(slot); });
    monitor->setWantsKeyDowns(true);
    tapKey(XK_1); // a translation target on offer: taken
    tapKey(XK_3); // beyond the targets on offer: the field's
    ASSERT_TRUE(typeAndWait(XK_a, u"3a"_s)) << "the field shows " << field().toStdString();
    EXPECT_TRUE(pumpUntil([&] { return events.contains(HotkeyEvent::otherKeyDown(20)); }, 5s))
        << "reported, and still typed";
    EXPECT_EQ(targets, QList<int>{1});
}

TEST_F(LiveMonitor, OurOwnKeystrokesPassAndTheUsersChordIsTaken)
{
    // The trigger is the paste chord itself, so a paste we post would start dictation if it were taken.
    monitor->setTriggerKeys({TriggerKey::captured(9, TriggerKey::controlFlag)});
    ASSERT_EQ(target->command("copy text/plain " + QByteArray("pasted").toBase64()), QByteArray("ok"));
    QString failure;
    ASSERT_TRUE(SyntheticKeyboard::shared().postPaste(target->pid(), &failure)) << failure.toStdString();
    ASSERT_TRUE(pumpUntil([&] { return field() == u"pasted"; }, 5s)) << "the field shows " << field().toStdString();
    ASSERT_TRUE(drainMainQueue());
    EXPECT_TRUE(events.isEmpty());

    key(XK_Control_L, true);
    tapKey(XK_v);
    key(XK_Control_L, false);
    ASSERT_TRUE(pumpUntil([&] { return events.size() >= 2; }, 5s));
    EXPECT_EQ(events.first(), HotkeyEvent::triggerDown(TriggerKey::captured(9, TriggerKey::controlFlag)));
    EXPECT_TRUE(typeAndWait(XK_b, u"pastedb"_s))
        << "the user's paste was taken: the field shows " << field().toStdString();
}

TEST_F(LiveMonitor, ADroppedConnectionIsReportedOnceAndRecoversAfterTheBackOff)
{
    {
        // While the display cannot be reached, the recovery fails and waits.
        ScopedEnvironmentVariable unreachable("DISPLAY", ":65000");
        ASSERT_TRUE(tap);
        XKillClient(user, tap->connectionResource());
        XSync(user, False);
        ASSERT_TRUE(pumpUntil([&] { return events.contains(HotkeyEvent::monitorInterrupted()); }, 5s));
        ASSERT_TRUE(drainMainQueue());
        EXPECT_EQ(events.count(HotkeyEvent::monitorInterrupted()), 1);
        EXPECT_FALSE(monitor->isRunning());
    }
    EXPECT_FALSE(monitor->start()) << "the first retry waits 2 s";
    clock.advance(2s);
    ASSERT_TRUE(monitor->start());
    events.clear();
    key(XK_Control_R, true);
    key(XK_Control_R, false);
    ASSERT_TRUE(pumpUntil([&] { return events.size() >= 2; }, 5s));
    EXPECT_EQ(events,
              (QList<HotkeyEvent>{HotkeyEvent::triggerDown(TriggerKey::fn), HotkeyEvent::triggerUp(TriggerKey::fn)}));
}

TEST(LiveKeyboard, AChordIsFreeUntilAnotherClientGrabsItAndKeysAreNamedByTheLayout)
{
    if (qEnvironmentVariableIsEmpty("VORLENTIC_TEST_DISPLAY")) {
        if (desktopRequired())
            FAIL() << "scripts/test started no private display";
        GTEST_SKIP() << "needs the private desktop scripts/test starts (Xvfb)";
    }
    X11GlobalKeyboard keyboard;
    EXPECT_EQ(keyboard.layoutLabel(0), u"a"_s);
    EXPECT_EQ(keyboard.layoutLabel(18), u"1"_s);
    EXPECT_EQ(keyboard.layoutLabel(TriggerKey::fn.keyCode()), std::nullopt) << "a modifier prints nothing";

    const TriggerKey chord = TriggerKey::custom(40, TriggerKey::controlFlag | TriggerKey::optionFlag); // K
    EXPECT_TRUE(keyboard.isFree(chord.keyCode(), chord.shortcutModifiers()));
    Display* other = XOpenDisplay(qgetenv("VORLENTIC_TEST_DISPLAY").constData());
    ASSERT_TRUE(other);
    XGrabKey(other, XKeysymToKeycode(other, XK_k), ControlMask | Mod1Mask, DefaultRootWindow(other), False,
             GrabModeAsync, GrabModeAsync);
    XSync(other, False);
    EXPECT_FALSE(keyboard.isFree(chord.keyCode(), chord.shortcutModifiers()));
    EXPECT_THROW(ShortcutAvailability::check(chord, keyboard), TriggerKeyCaptureError);
    EXPECT_NO_THROW(ShortcutAvailability::check(TriggerKey::rightOption, keyboard)) << "a modifier alone always can";
    XCloseDisplay(other);
    EXPECT_TRUE(keyboard.isFree(chord.keyCode(), chord.shortcutModifiers())) << "free again once its holder is gone";
}

// The key state the controller asks after a lost key stream: a key pressed
// and released with XTest on the private display is held, then not; the fn
// trigger is the key that serves it (Right Control).
TEST(LiveKeyboardState, AKeyIsHeldBetweenItsPressAndRelease)
{
    if (qEnvironmentVariableIsEmpty("VORLENTIC_TEST_DISPLAY")) {
        if (desktopRequired())
            FAIL() << "scripts/test started no private display";
        GTEST_SKIP() << "needs the private desktop scripts/test starts (Xvfb)";
    }
    Display* user = XOpenDisplay(qgetenv("VORLENTIC_TEST_DISPLAY").constData());
    ASSERT_TRUE(user);
    X11GlobalKeyboard keyboard;
    const qint64 fn = TriggerKey::fn.keyCode();
    const KeyCode rightControl = XKeysymToKeycode(user, XK_Control_R);
    ASSERT_NE(rightControl, 0);
    EXPECT_EQ(keyboard.isHeld(fn), false);
    XTestFakeKeyEvent(user, rightControl, True, CurrentTime);
    XSync(user, False);
    EXPECT_EQ(keyboard.isHeld(fn), true);
    XTestFakeKeyEvent(user, rightControl, False, CurrentTime);
    XSync(user, False);
    EXPECT_EQ(keyboard.isHeld(fn), false);
    EXPECT_EQ(keyboard.isHeld(999999), std::nullopt) << "a code the product does not know";

    // The modifiers held now, as the paste waits for them to be let go.
    EXPECT_EQ(keyboard.heldModifiers(), quint64(0));
    const KeyCode leftShift = XKeysymToKeycode(user, XK_Shift_L);
    for (const KeyCode key : {KeyCode(rightControl), leftShift})
        XTestFakeKeyEvent(user, key, True, CurrentTime);
    XSync(user, False);
    EXPECT_EQ(keyboard.heldModifiers(), TriggerKey::controlFlag | TriggerKey::shiftFlag);
    for (const KeyCode key : {KeyCode(rightControl), leftShift})
        XTestFakeKeyEvent(user, key, False, CurrentTime);
    XSync(user, False);
    EXPECT_EQ(keyboard.heldModifiers(), quint64(0));
    XCloseDisplay(user);
}
