// The learned-term notice on the bar, on the virtual clock with a real
// overlay model.
#include "controller/notices/LearnedNotices.h"

#include "core/time/VirtualClock.h"
#include "overlay/model/OverlayModel.h"

#include "support/TextTestPrinters.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
struct LearnedNoticesTest : ::testing::Test {
    VirtualClock clock;
    OverlayModel overlay;
    bool idle = true;
    bool idleHandle = false;
    QList<bool> panel;
    QList<QUuid> removed;
    std::optional<QRectF> screen;
    LearnedNotices notices{overlay, clock,
                           LearnedNotices::Host{[this] { return idle; }, [this](bool on) { panel.append(on); },
                                                [this] { return idleHandle; }, [this] { return screen; },
                                                [this](const QUuid& id) { removed.append(id); }}};
    const QList<QUuid> ids{QUuid::createUuid(), QUuid::createUuid(), QUuid::createUuid()};
};
}

TEST_F(LearnedNoticesTest, ANoticeShowsOnAnIdleBarAndHidesAfterFourSeconds)
{
    notices.show({QStringLiteral("Vorlentic")}, {ids[0]}, std::nullopt, false);
    EXPECT_EQ(overlay.state(), OverlayState::learned(QStringLiteral("Vorlentic")));
    EXPECT_EQ(notices.showing(), ids[0]);
    clock.advance(3999ms);
    EXPECT_EQ(overlay.state().kind(), OverlayState::Kind::learned);
    clock.advance(1ms);
    EXPECT_EQ(overlay.state(), OverlayState::idle());
    EXPECT_EQ(panel, (QList<bool>{true, false}));
}

TEST_F(LearnedNoticesTest, AReplacedNoticeIsNotHiddenByTheFirstOnesTimer)
{
    notices.show({QStringLiteral("one")}, {ids[0]}, std::nullopt, false);
    clock.advance(1s);
    notices.undo();
    clock.advance(1s);
    notices.show({QStringLiteral("two")}, {ids[1]}, std::nullopt, false);
    clock.advance(2s); // the first notice's hide would have run now
    EXPECT_EQ(notices.showing(), ids[1]);
    clock.advance(2s);
    EXPECT_EQ(notices.showing(), std::nullopt);
}

TEST_F(LearnedNoticesTest, UndoRemovesEveryAnnouncedTermInOrder)
{
    notices.undo();
    EXPECT_TRUE(removed.isEmpty()) << "no notice, nothing to undo";
    notices.show({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, ids, std::nullopt, false);
    notices.undo();
    EXPECT_EQ(removed, ids);
    EXPECT_EQ(overlay.state(), OverlayState::idle());
}

TEST_F(LearnedNoticesTest, ABusyBarHoldsOnlyNoticesThatMayWaitAndForAMinuteAtMost)
{
    idle = false;
    notices.show({QStringLiteral("dropped")}, {ids[0]}, std::nullopt, false);
    EXPECT_FALSE(notices.hasPending());
    notices.show({QStringLiteral("older")}, {ids[1]}, std::nullopt, true);
    notices.show({QStringLiteral("held")}, {ids[2]}, std::nullopt, true);
    clock.advance(59s);
    notices.showPending();
    EXPECT_TRUE(notices.hasPending()) << "still busy: it stays held";
    idle = true;
    notices.showPending();
    EXPECT_EQ(overlay.state(), OverlayState::learned(QStringLiteral("held")));
    EXPECT_FALSE(notices.hasPending());

    notices.hide();
    idle = false;
    notices.show({QStringLiteral("late")}, {ids[0]}, std::nullopt, true);
    clock.advance(61s);
    idle = true;
    notices.showPending();
    EXPECT_FALSE(notices.hasPending());
    EXPECT_EQ(overlay.state(), OverlayState::idle());
}

TEST_F(LearnedNoticesTest, ANoticeThatWouldCoverTheCaretEverywhereIsDropped)
{
    screen = QRectF(0, 0, 1000, 200);
    // The caret spans the whole screen height: neither the bottom nor the top place is free.
    notices.show({QStringLiteral("term")}, {ids[0]}, QRectF(0, 0, 1000, 200), true);
    EXPECT_EQ(overlay.state(), OverlayState::idle());
    EXPECT_FALSE(notices.hasPending());
    notices.show({QStringLiteral("term")}, {ids[0]}, QRectF(500, 100, 2, 16), false);
    EXPECT_EQ(overlay.state().kind(), OverlayState::Kind::learned);
}

TEST_F(LearnedNoticesTest, AlreadyInDictionaryNoticeLeavesAfterItsTimeUnlessReplaced)
{
    EXPECT_EQ(LearnedNotices::alreadyInDictionaryText({QStringLiteral("Vyn")}),
              QStringLiteral("Vyn is already in your dictionary"));
    EXPECT_TRUE(LearnedNotices::alreadyInDictionaryText({QStringLiteral("Vyn"), QStringLiteral("Quive")})
                    .endsWith(QStringLiteral(" are already in your dictionary")));
    EXPECT_EQ(LearnedNotices::text({}), QString());
    const QString three = LearnedNotices::text({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    EXPECT_TRUE(three.startsWith(QStringLiteral("a, b")) && three.endsWith(QStringLiteral("c"))) << three.toStdString();

    idleHandle = true;
    notices.showAlreadyInDictionary({QStringLiteral("Vyn")});
    clock.advance(2500ms);
    EXPECT_EQ(overlay.state(), OverlayState::idle());
    EXPECT_EQ(panel, (QList<bool>{true, true}));

    notices.showAlreadyInDictionary({QStringLiteral("Vyn")});
    overlay.setState(OverlayState::result(QStringLiteral("text")));
    clock.advance(2500ms);
    EXPECT_EQ(overlay.state(), OverlayState::result(QStringLiteral("text")));
}
