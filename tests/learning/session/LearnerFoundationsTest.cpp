// The clock, events and authority every learning session stands on.
#include "insertion/LearnerCounters.h"
#include "learning/session/EditGestures.h"
#include "learning/session/LearnerAuthority.h"
#include "learning/session/SystemLearnerClock.h"
#include "platform/KeyPositions.h"
#include "platform/SyntheticKeyboard.h"
#include "support/EventLoopPump.h"

#include <QThread>
#include <gtest/gtest.h>

#include <atomic>

using namespace std::chrono_literals;

TEST(LearnerFoundations, AuthorityEpochOnlyGrowsAndCountersWrap)
{
    LearnerAuthority authority(true);
    EXPECT_EQ(authority.bump(), 1u);
    EXPECT_EQ(authority.epoch(), 1u);
    authority.setEnabled(false);
    EXPECT_EQ(authority.epoch(), 1u);
    EXPECT_FALSE(authority.enabled());

    const LearnerCounters later{5, 0, 0, 0, 0, 0};
    const LearnerCounters earlier{4294967294u, 0, 0, 0, 0, 0};
    EXPECT_EQ(later - earlier, (LearnerCounters{7, 0, 0, 0, 0, 0}));
}

TEST(LearnerFoundations, PlatformEventsMapThroughTheEditGestureTable)
{
    namespace F = KeyPositions::Flags;
    using K = LearnerInputEvent::Kind;
    const auto key = [](quint32 type, qint64 code, quint64 flags, bool repeat = false) {
        InputEvent e;
        e.type = type;
        e.keyCode = code;
        e.modifierFlags = flags;
        e.isRepeat = repeat;
        e.timestamp = 1'234'567'890;
        return e;
    };
    struct Case {
        InputEvent event;
        K kind;
        quint16 code;
        quint8 modifiers;
        bool repeat;
    };
    const Case cases[] = {
        {key(InputEvent::keyDown, 6, F::control | F::shift), K::keyDown, 6, LearnerModifiers::command, false},
        {key(InputEvent::keyDown, 0, F::shift), K::keyDown, 0, 0, false},
        {key(InputEvent::keyDown, KeyPositions::leftArrow, F::control), K::keyDown, KeyPositions::leftArrow,
         LearnerModifiers::option, false},
        {key(InputEvent::keyDown, KeyPositions::deleteBackward, F::control), K::keyDown, KeyPositions::deleteBackward,
         LearnerModifiers::option, false},
        {key(InputEvent::keyDown, KeyPositions::home, 0), K::keyDown, KeyPositions::leftArrow,
         LearnerModifiers::command, false},
        {key(InputEvent::keyDown, KeyPositions::end, 0), K::keyDown, KeyPositions::rightArrow,
         LearnerModifiers::command, false},
        {key(InputEvent::keyDown, 0, F::command), K::keyDown, 0, LearnerModifiers::control, false},
        {key(InputEvent::keyDown, 0, F::option), K::keyDown, 0, LearnerModifiers::option, false},
        {key(InputEvent::keyDown, 0, 0, true), K::keyDown, 0, 0, true},
        {key(InputEvent::keyUp, 0, 0, true), K::keyUp, 0, 0, false},
        {key(InputEvent::rightMouseDown, 0, F::control), K::mouseDown, 0, 0, false},
        {key(InputEvent::rightMouseUp, 0, 0), K::mouseUp, 0, 0, false},
        {key(InputEvent::otherMouseDragged, 0, 0), K::mouseDragged, 0, 0, false},
    };
    for (const Case& c : cases) {
        const auto out = EditGestures::translate(c.event);
        ASSERT_TRUE(out) << c.event.type;
        EXPECT_EQ(out->kind, c.kind) << c.event.type;
        EXPECT_EQ(out->keyCode, c.code) << c.event.keyCode;
        EXPECT_EQ(out->modifiers.rawValue, c.modifiers) << c.event.keyCode;
        EXPECT_EQ(out->isRepeat, c.repeat);
        EXPECT_EQ(out->uptimeMs, 1234u);
        EXPECT_FALSE(out->synthetic);
    }
    InputEvent paste = key(InputEvent::keyDown, 9, F::control);
    paste.marker = SyntheticKeyboard::syntheticMarker;
    EXPECT_TRUE(EditGestures::translate(paste)->synthetic);
    EXPECT_FALSE(EditGestures::translate(key(InputEvent::scrollWheel, 0, 0)));
}

TEST(LearnerFoundations, SystemClockRunsTimersOnTheWorkerAndCapturesApart)
{
    SystemLearnerClock clock;
    std::atomic<QThread*> workerThread = nullptr;
    std::atomic<QThread*> captureThread = nullptr;
    std::atomic<bool> cancelledRan = false;
    std::atomic<int> fired = 0;

    const quint64 start = clock.nowMs();
    const auto cancelEarly = clock.schedule(start + 30, [&] { cancelledRan = true; });
    cancelEarly();
    const auto cancelLate = clock.schedule(start + 40, [&] {
        workerThread = QThread::currentThread();
        ++fired;
    });
    // A time already past runs at the next turn.
    clock.schedule(start - 5, [&] { ++fired; });
    clock.runCapture([&] { captureThread = QThread::currentThread(); });
    ASSERT_TRUE(pumpUntil([&] { return fired == 2 && captureThread; }, 5s));
    cancelLate();
    cancelLate();
    EXPECT_GE(clock.nowMs(), start + 40);
    EXPECT_FALSE(cancelledRan);
    EXPECT_NE(workerThread.load(), QThread::currentThread());
    EXPECT_NE(captureThread.load(), workerThread.load());
    EXPECT_EQ(workerThread.load()->objectName(), QString::fromLatin1(SystemLearnerClock::workerLabel));
    EXPECT_EQ(captureThread.load()->objectName(), QString::fromLatin1(SystemLearnerClock::captureLabel));
}
