// The monitor over a fake keyboard: delivery on the queue with stamps and
// generations, the tap's life (back-off, interruption reported once,
// permission), shortcut choosing, and the keys it tells the tap to take.
#include "trigger/HotkeyMonitor.h"
#include "core/time/VirtualClock.h"
#include "platform/fake/FakeGlobalKeyboard.h"

#include <QList>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

constexpr qint64 fnKey = 63;
constexpr quint64 fnBit = HotkeyState::fnFlag;

KeyboardEvent fnEdge(bool pressed, std::chrono::nanoseconds at = 5s)
{
    return {InputEvent::flagsChanged, fnKey, pressed ? fnBit : 0, false, at};
}

struct MonitorFixture : ::testing::Test {
    FakeGlobalKeyboard keyboard;
    VirtualClock clock;
    QList<HotkeyMonitor::Work> queue;
    bool granted = true;
    QList<HotkeyEvent> delivered;
    QList<std::optional<Clock::Duration>> stamps;
    std::unique_ptr<HotkeyMonitor> monitor;

    void SetUp() override
    {
        HotkeyMonitor::Dependencies dependencies;
        dependencies.accessibilityGranted = [this] { return granted; };
        dependencies.clock = &clock;
        dependencies.enqueue = [this](HotkeyMonitor::Work work) { queue.append(std::move(work)); };
        dependencies.makeConnection = [this](HotkeyMonitor& m) {
            return keyboard.openTap([&m](const KeyboardEvent& event) { return m.handle(event); });
        };
        monitor = std::make_unique<HotkeyMonitor>(dependencies);
        monitor->setTriggerKeys({TriggerKey::fn});
        monitor->setHandler([this](const HotkeyEvent& event) {
            delivered.append(event);
            stamps.append(monitor->eventTimestamp());
            return true;
        });
    }

    void runQueue()
    {
        while (!queue.isEmpty())
            queue.takeFirst()();
    }
};

}

TEST_F(MonitorFixture, DeliversEventsOnTheQueueWithTheirStamps)
{
    ASSERT_TRUE(monitor->start());
    EXPECT_TRUE(monitor->isRunning());
    EXPECT_TRUE(keyboard.tap()->raise(fnEdge(true, 7s)));
    EXPECT_TRUE(delivered.isEmpty()) << "nothing is delivered inside the tap's call";
    EXPECT_TRUE(keyboard.tap()->raise(fnEdge(false, 8s)));
    runQueue();
    EXPECT_EQ(delivered,
              (QList<HotkeyEvent>{HotkeyEvent::triggerDown(TriggerKey::fn), HotkeyEvent::triggerUp(TriggerKey::fn)}));
    EXPECT_EQ(stamps, (QList<std::optional<Clock::Duration>>{7s, 8s}));
    EXPECT_FALSE(monitor->eventTimestamp()) << "set only while the handler runs";
}

TEST_F(MonitorFixture, StopAndChoosingAShortcutDropQueuedEvents)
{
    ASSERT_TRUE(monitor->start());
    keyboard.tap()->raise(fnEdge(true));
    monitor->stop();
    runQueue();
    EXPECT_TRUE(delivered.isEmpty());
    EXPECT_FALSE(monitor->isRunning());

    ASSERT_TRUE(monitor->start());
    keyboard.tap()->raise(fnEdge(true));
    const QUuid token = monitor->beginChoosingShortcut();
    EXPECT_FALSE(keyboard.tap()->raise(fnEdge(false))) << "keys reach the picker untouched";
    EXPECT_TRUE(keyboard.tap()->takenKeys.isEmpty());
    runQueue();
    EXPECT_TRUE(delivered.isEmpty());
    monitor->endChoosingShortcut(QUuid::createUuid());
    EXPECT_TRUE(monitor->isChoosingShortcut()) << "only the right token ends choosing";
    monitor->endChoosingShortcut(token);
    EXPECT_TRUE(keyboard.tap()->raise(fnEdge(true)));
    runQueue();
    EXPECT_EQ(delivered, (QList<HotkeyEvent>{HotkeyEvent::triggerDown(TriggerKey::fn)}));
}

TEST_F(MonitorFixture, ALostTapIsReportedOnceAndRecreatedWithBackOff)
{
    ASSERT_TRUE(monitor->start());
    keyboard.tap()->raise(fnEdge(true));
    keyboard.canOpen = false;
    keyboard.tap()->lose();
    runQueue();
    EXPECT_EQ(delivered, (QList<HotkeyEvent>{HotkeyEvent::monitorInterrupted()}))
        << "the queued press is dropped, the interruption delivered once, the recovery tried";
    EXPECT_EQ(keyboard.tapsOpened, 1);

    // Retries wait 2, 4, 8, 16 and then 30 seconds; checks in between are quiet.
    for (const auto wait : {2s, 4s, 8s, 16s, 30s, 30s}) {
        const int opened = keyboard.tapsOpened;
        clock.advance(wait - 1ms);
        EXPECT_FALSE(monitor->start());
        clock.advance(1ms);
        keyboard.canOpen = true;
        keyboard.opensEnabled = false; // opened but never enabled: still a failure
        EXPECT_FALSE(monitor->start()) << "after " << wait.count() << " s";
        EXPECT_EQ(keyboard.tapsOpened, opened + 1);
    }
    keyboard.opensEnabled = true;
    clock.advance(30s);
    EXPECT_TRUE(monitor->start());
    EXPECT_EQ(monitor->lastCheckedConnectionStatus(), HotkeyMonitor::ConnectionStatus::connected);
    runQueue();
    EXPECT_EQ(delivered.size(), 1) << "one interruption for the whole outage";
    delivered.clear();
    keyboard.tap()->raise(fnEdge(false)); // the release missed during the outage is no stale command
    keyboard.tap()->raise(fnEdge(true));
    runQueue();
    EXPECT_EQ(delivered, (QList<HotkeyEvent>{HotkeyEvent::triggerDown(TriggerKey::fn)}));
}

TEST_F(MonitorFixture, PermissionGatesTheTapAndAHealthyTapSurvivesChecks)
{
    granted = false;
    EXPECT_FALSE(monitor->start());
    EXPECT_EQ(monitor->lastCheckedConnectionStatus(), HotkeyMonitor::ConnectionStatus::permissionRequired);
    EXPECT_EQ(keyboard.tapsOpened, 0);
    granted = true;
    EXPECT_TRUE(monitor->start());
    EXPECT_TRUE(monitor->start());
    EXPECT_EQ(keyboard.tapsOpened, 1) << "repeated checks keep a healthy tap";
    EXPECT_TRUE(monitor->reconnect());
    EXPECT_EQ(keyboard.tapsOpened, 2) << "an explicit reconnect rebuilds even a healthy tap";
    runQueue();
    EXPECT_EQ(delivered, (QList<HotkeyEvent>{HotkeyEvent::monitorInterrupted()}));
    granted = false;
    EXPECT_EQ(monitor->connectionStatus(), HotkeyMonitor::ConnectionStatus::permissionRequired);
    EXPECT_FALSE(monitor->start());
    EXPECT_FALSE(keyboard.tap()) << "revocation closes the tap";
}

TEST_F(MonitorFixture, TellsTheTapWhichKeysToTakeAsTheStateMoves)
{
    monitor->setPasteLastAvailable([] { return true; });
    ASSERT_TRUE(monitor->start());
    const KeyboardChord escapeAny{HotkeyState::escapeKeyCode, std::nullopt};
    EXPECT_TRUE(keyboard.tap()->takenKeys.contains((KeyboardChord{fnKey, std::nullopt})));
    EXPECT_FALSE(keyboard.tap()->takenKeys.contains(escapeAny));
    keyboard.tap()->raise(fnEdge(true));
    EXPECT_TRUE(keyboard.tap()->takenKeys.contains(escapeAny));
    keyboard.tap()->raise(fnEdge(false));
    monitor->setWantsKeyDowns(true);
    EXPECT_TRUE(keyboard.tap()->takenKeys.contains(escapeAny));
    monitor->setInterceptTrigger(false);
    monitor->setWantsKeyDowns(false);
    EXPECT_EQ(keyboard.tap()->takenKeys,
              (QList<KeyboardChord>{{HotkeyState::pasteLastKeyCode, HotkeyState::pasteLastModifiers}}));
    EXPECT_FALSE(keyboard.tap()->raise(fnEdge(true))) << "not intercepting";
}

TEST_F(MonitorFixture, SyntheticEventsPassAndTranslationTargetsReachTheirHandler)
{
    QList<int> targets;
    monitor->setTranslationSlots([] { return 2; });
    monitor->setTranslationTargetHandler([&](int slot) { targets.append(slot); });
    ASSERT_TRUE(monitor->start());
    KeyboardEvent ours = fnEdge(true);
    ours.synthetic = true;
    EXPECT_FALSE(keyboard.tap()->raise(ours));
    EXPECT_TRUE(keyboard.tap()->raise({InputEvent::keyDown, 19, 0, false, 1s}));
    runQueue();
    EXPECT_TRUE(delivered.isEmpty());
    EXPECT_EQ(targets, QList<int>{2});
}

TEST_F(MonitorFixture, AHeldBackPasteIsDroppedByAClickAScrollOrAnotherKey)
{
    int held = 0;
    int dropped = 0;
    monitor->setUserPasteDeferral([&] { return ++held, true; });
    monitor->setDeferredPasteCancellation([&] { ++dropped; });
    ASSERT_TRUE(monitor->start());
    const KeyboardEvent paste{InputEvent::keyDown, HotkeyState::pasteLastKeyCode, HotkeyState::userPasteModifiers,
                              false, 1s};
    const struct {
        KeyboardEvent after;
        int dropped;
    } cases[] = {
        {{InputEvent::leftMouseDown, 0, 0, false, 2s}, 1},
        {{InputEvent::scrollWheel, 0, 0, false, 2s}, 1},
        {{InputEvent::keyDown, 0, 0, false, 2s}, 1}, // another key
        {paste, 0}, // the same chord again is not a reason to drop it
    };
    for (const auto& c : cases) {
        monitor->cancelDeferredPaste();
        dropped = 0;
        EXPECT_TRUE(keyboard.tap()->raise(paste)) << "the chord is taken while it is held back";
        keyboard.tap()->raise(c.after);
        EXPECT_EQ(dropped, c.dropped) << int(c.after.type);
        // Nothing held: dropping again tells nobody.
        monitor->cancelDeferredPaste();
        monitor->cancelDeferredPaste();
        EXPECT_LE(dropped, 1);
        keyboard.tap()->raise({InputEvent::keyUp, HotkeyState::pasteLastKeyCode, HotkeyState::userPasteModifiers,
                               false, 3s});
    }
    EXPECT_GE(held, 4);
}
