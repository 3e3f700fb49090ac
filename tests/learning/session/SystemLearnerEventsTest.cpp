// The live event source over the platform's input watcher and workspace.
#include "learning/session/SystemLearnerEvents.h"
#include "platform/KeyPositions.h"
#include "platform/fake/FakeInputActivity.h"
#include "platform/fake/FakeWorkspace.h"
#include "support/EventLoopPump.h"

#include <gtest/gtest.h>

TEST(SystemLearnerEvents, DeliversInputAndTheDesktopsChangesUntilStopped)
{
    FakeInputActivity input;
    FakeWorkspace workspace;
    SystemLearnerEvents events(&input, &workspace);
    QList<LearnerInputEvent> keys;
    QList<LearnerContextEvent> changes;
    const auto stop = events.watch([&](const LearnerInputEvent& e) { keys.append(e); },
                                   [&](LearnerContextEvent e) { changes.append(e); });
    ASSERT_TRUE(stop);

    InputEvent undo;
    undo.type = InputEvent::keyDown;
    undo.keyCode = 6;
    undo.modifierFlags = KeyPositions::Flags::control;
    input.raise(undo);
    ASSERT_EQ(keys.size(), 1);
    EXPECT_EQ(keys[0].modifiers.rawValue, LearnerModifiers::command);
    EXPECT_EQ(events.hidCounters().keyDown, 1u);

    emit workspace.applicationActivated(77);
    emit workspace.desktopChanged();
    emit workspace.willSleep();
    emit workspace.didWake();
    emit workspace.sessionResigned();
    emit workspace.screenSaverActivated();
    emit workspace.sessionLocked();
    ASSERT_TRUE(drainMainQueue());
    EXPECT_EQ(changes,
              (QList<LearnerContextEvent>{LearnerContextEvent::activation, LearnerContextEvent::spaceChange,
                                          LearnerContextEvent::willSleep, LearnerContextEvent::didWake,
                                          LearnerContextEvent::sessionResign, LearnerContextEvent::screensSleep,
                                          LearnerContextEvent::screenLocked}));

    (*stop)();
    input.raise(undo);
    emit workspace.willSleep();
    ASSERT_TRUE(drainMainQueue());
    EXPECT_EQ(keys.size(), 1);
    EXPECT_EQ(changes.size(), 7);
    EXPECT_EQ(input.watchers(), 0);

    input.canWatch = false;
    EXPECT_FALSE(events.watch([](const LearnerInputEvent&) {}, [](LearnerContextEvent) {}));
}
