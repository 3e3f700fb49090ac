// The panel's fits, morphs, crossfades and fades on the virtual media clock,
// off-screen: what runs when, not how it looks (the snapshots show that).
#include "core/time/VirtualClock.h"
#include "overlay/model/OverlayCounters.h"
#include "overlay/model/OverlayModel.h"
#include "overlay/panel/OverlayHostingView.h"
#include "overlay/panel/OverlayPanel.h"
#include "overlay/views/ResultTranscriptScrollView.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

struct PanelMotion : ::testing::Test {
    VirtualClock clock;
    OverlayModel model{&clock};
    std::unique_ptr<OverlayPanel> panel;

    void SetUp() override
    {
        OverlayPanel::placementOverride() = QRectF(0, 0, 1200, 800);
        OverlayPanel::reduceMotionOverride() = false;
        panel = std::make_unique<OverlayPanel>(model, &clock);
        model.setState(OverlayState::transcribing());
        panel->present(false);
        panel->commitPass();
    }
    void TearDown() override
    {
        panel.reset();
        OverlayPanel::placementOverride().reset();
        OverlayPanel::reduceMotionOverride().reset();
    }
    const LayerAnimation* crossfade(OverlayPanel::Pane& pane)
    {
        return pane.host->layer().animation(u"overlay-crossfade"_s);
    }
};

}

TEST_F(PanelMotion, TenChangesInATurnMakeOneFit)
{
    const auto fits = OverlayCounters::counters().fits;
    for (int i = 0; i < 10; ++i)
        model.setStatusDetail(u"detail "_s + QString::number(i));
    EXPECT_TRUE(panel->needsFit());
    panel->commitPass();
    EXPECT_EQ(OverlayCounters::counters().fits, fits + 1);
    panel->commitPass();
    EXPECT_EQ(OverlayCounters::counters().fits, fits + 1); // nothing new: no fit
}

TEST_F(PanelMotion, ABarToBarChangeCrossfadesGluedAndSettlesOnTheTarget)
{
    OverlayPanel::Pane* before = &panel->pane();
    model.setState(OverlayState::cleaning());
    model.setTranslating(true); // a wider bar
    panel->commitPass();
    ASSERT_TRUE(panel->isMorphing());
    EXPECT_NE(&panel->pane(), before); // the spare was measured and came in
    const LayerAnimation* incoming = crossfade(panel->pane());
    ASSERT_NE(incoming, nullptr);
    EXPECT_EQ(incoming->keyTimes, (std::vector<double>{0, 0.12, 1})); // glued in
    ASSERT_NE(crossfade(*before), nullptr);
    EXPECT_EQ(crossfade(*before)->keyTimes, (std::vector<double>{0, 0.02, 0.2, 1})); // glued out
    EXPECT_TRUE(panel->geometry().contains(*panel->targetFrame())); // the window covers both shapes

    clock.advance(260ms);
    EXPECT_FALSE(panel->isMorphing());
    EXPECT_EQ(panel->geometry(), *panel->targetFrame());
    EXPECT_TRUE(before->host->isHidden());
}

TEST_F(PanelMotion, ABarToCardChangeUsesTheKindCurvesAndAStyleOfTheCard)
{
    model.setState(OverlayState::error(u"Title"_s, u"Message"_s));
    panel->commitPass();
    ASSERT_TRUE(panel->isMorphing());
    EXPECT_EQ(crossfade(panel->pane())->keyTimes, (std::vector<double>{0, 0.25, 0.65, 1}));
    EXPECT_EQ(panel->chromeStyle()->kind, OverlayChromeStyle::Kind::errorCard);
    EXPECT_FALSE(panel->canBecomeKey());
    model.setState(OverlayState::result(u"text"_s));
    EXPECT_TRUE(panel->canBecomeKey());
}

TEST_F(PanelMotion, DismissFadesThenHidesAndPresentCancelsTheFade)
{
    panel->commitPass(); // the window's visibility is committed
    ASSERT_TRUE(panel->isVisible());
    panel->dismiss(true);
    EXPECT_TRUE(panel->isFadingOut());
    clock.advance(50ms);
    panel->present(true); // back before the fade ended
    EXPECT_FALSE(panel->isFadingOut());
    clock.advance(200ms);
    EXPECT_TRUE(panel->isVisible());

    panel->dismiss(true);
    clock.advance(120ms);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(panel->isPresentationRequested());
}

TEST_F(PanelMotion, ReducedMotionPlacesDirectly)
{
    OverlayPanel::reduceMotionOverride() = true;
    model.setState(OverlayState::error(u"Title"_s, u"Message"_s));
    panel->commitPass();
    EXPECT_FALSE(panel->isMorphing());
    EXPECT_EQ(panel->geometry(), *panel->targetFrame());
}

TEST(ResultTranscriptTest, DeferredTextsFoldIntoOneApplyAndRecyclingCancelsIt)
{
    VirtualClock clock;
    ResultTranscriptScrollView view(&clock);
    view.setTranscript(u"first"_s, true);
    view.setTranscript(u"second"_s, true);
    view.setTranscript(u"third"_s, false); // a text is pending: folded in too
    EXPECT_EQ(view.toPlainText(), QString());
    clock.advance(35ms);
    EXPECT_EQ(view.toPlainText(), u"third"_s);
    EXPECT_FALSE(view.hasPendingTranscript());

    view.setTranscript(u"later"_s, true);
    view.recycle();
    clock.advance(100ms);
    EXPECT_EQ(view.toPlainText(), QString());
}

TEST_F(PanelMotion, TheLearnedNoticeGoesWhereThePlacementRuleSays)
{
    std::optional<QRectF> caretSeen;
    OverlayPanel::learnedPlacement()
        = [&](const QRectF& bar, const QRectF& visible, const std::optional<QRectF>& caret) {
              caretSeen = caret;
              return std::optional<QRectF>(QRectF(bar.x(), visible.y() + 12, bar.width(), bar.height()));
          };
    model.learnedCaretRect = QRectF(500, 770, 2, 18); // near the bottom centre
    model.setState(OverlayState::learned(u"Kubernetes"_s));
    panel->commitPass();
    clock.advance(300ms);
    OverlayPanel::learnedPlacement() = nullptr;
    ASSERT_TRUE(panel->targetFrame().has_value());
    EXPECT_EQ(panel->targetFrame()->y(), 12);
    EXPECT_EQ(caretSeen, QRectF(500, 770, 2, 18));
}
