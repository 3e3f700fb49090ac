// Each overlay state drawn off-screen at 2x in both looks and compared with
// the stored references, and the panel's picture sampled in the middle of a
// morph on the virtual media clock.
#include "core/time/VirtualClock.h"
#include "overlay/model/OverlayModel.h"
#include "overlay/panel/OverlayPanel.h"
#include "overlay/views/ErrorCard.h"
#include "overlay/views/OverlayBarLayoutAudit.h"
#include "overlay/views/OverlayView.h"
#include "overlay/views/ResultCard.h"
#include "overlay/views/ResultTranscriptScrollView.h"
#include "product/TranslationLanguage.h"
#include "support/EventLoopPump.h"
#include "support/Snapshot.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

struct Scene {
    const char* name;
    std::function<void(OverlayModel&)> set;
};

const QList<Scene>& scenes()
{
    static const QList<Scene> list{
        {"handle", [](OverlayModel&) {}},
        {"listening",
         [](OverlayModel& m) {
             m.setState(OverlayState::listening());
             m.setElapsedSeconds(65);
             m.setHandsFree(true);
         }},
        {"listening-translating-chips",
         [](OverlayModel& m) {
             m.setState(OverlayState::listening());
             m.setTranslating(true);
             m.setQuickTargets({TranslationLanguage::find(u"fr"_s), TranslationLanguage::find(u"de"_s)});
             m.setTargetCode(u"de"_s);
         }},
        {"transcribing-detail",
         [](OverlayModel& m) {
             m.setState(OverlayState::transcribing());
             m.setStatusDetail(u"Will type into Synthetic Editor when you return"_s);
         }},
        {"cleaning-preview",
         [](OverlayModel& m) {
             m.setState(OverlayState::cleaning());
             m.setShowPreview(true);
             m.setText(u"and the newest words of the partial transcript stay visible at the end"_s);
         }},
        {"success", [](OverlayModel& m) { m.setState(OverlayState::success()); }},
        {"notice", [](OverlayModel& m) { m.setState(OverlayState::notice(u"Microphone is muted"_s)); }},
        {"learned", [](OverlayModel& m) { m.setState(OverlayState::learned(u"Kubernetes"_s)); }},
        {"error",
         [](OverlayModel& m) {
             m.setCanRetry(true);
             m.setState(OverlayState::error(
                 u"Recording saved"_s, u"The transcription service did not answer. See https://example.com/help"_s));
         }},
        {"result",
         [](OverlayModel& m) {
             m.setStatusDetail(u"No text field is selected. Copy your text and paste it where you want."_s);
             m.setResultWarning(u"Cleanup was skipped."_s);
             m.setCanRetry(true);
             m.setState(OverlayState::result(u"A short dictated text that was not typed."_s));
         }},
    };
    return list;
}

void settleView(OverlayView& view)
{
    view.resize(view.sizeHint());
    // The result preview gets its text a moment after it is made.
    if (auto* card = dynamic_cast<ResultCard*>(view.content())) {
        ASSERT_TRUE(pumpUntil([card] { return !card->transcript()->hasPendingTranscript(); }));
    }
}

}

TEST(OverlaySnapshotTest, EveryStateInBothLooks)
{
    for (const Scene& scene : scenes()) {
        OverlayModel model;
        scene.set(model);
        OverlayView view(model);
        settleView(view);
        for (const auto& [look, suffix] :
             {std::pair{Appearance::light, "light"}, std::pair{Appearance::dark, "dark"}}) {
            const QString name = QString::fromLatin1(scene.name) + u'-' + QString::fromLatin1(suffix);
            EXPECT_TRUE(Snapshot::matches(Snapshot::render(view, look, 2), u"overlay"_s, name));
        }
    }
}

TEST(OverlaySnapshotTest, BarControlsStayInsideTheCapsule)
{
    OverlayModel model;
    OverlayBarLayoutAudit audit;
    model.setState(OverlayState::listening());
    OverlayView view(model, true, &audit);
    view.resize(view.sizeHint());
    ASSERT_TRUE(audit.frames.contains(u"capsule"_s));
    const QRectF capsule = audit.frames.value(u"capsule"_s);
    EXPECT_EQ(capsule.height(), 40);
    EXPECT_GE(capsule.width(), 236);
    for (const QString& name : {u"leading"_s, u"stop"_s, u"cancel"_s}) {
        ASSERT_TRUE(audit.frames.contains(name)) << name.toStdString();
        EXPECT_TRUE(capsule.contains(audit.frames.value(name))) << name.toStdString();
    }
    EXPECT_FALSE(audit.frames.contains(u"undo"_s));
    EXPECT_EQ(view.sizeHint().height(), 48);
}

TEST(OverlaySnapshotTest, ErrorCardButtonsFollowRetryLinkAndSignIn)
{
    struct Case {
        bool retry;
        const char* message;
        bool signIn;
        QStringList buttons;
    };
    const Case cases[] = {
        {false, "No link.", false, {u"Settings*"_s, u"Dismiss"_s}},
        {false, "No link.", true, {u"Sign in / create account*"_s, u"Dismiss"_s}},
        {true, "No link.", false, {u"Retry*"_s, u"Settings"_s, u"Dismiss"_s}},
        {false,
         "See https://example.com/a and https://example.com/b",
         false,
         {u"Open link*"_s, u"Settings"_s, u"Dismiss"_s}},
        {true,
         "See https://example.com/a",
         true,
         {u"Retry*"_s, u"Open link*"_s, u"Sign in / create account"_s, u"Dismiss"_s}},
    };
    for (const Case& c : cases) {
        OverlayModel model;
        model.setCanRetry(c.retry);
        model.setSignInAction(c.signIn);
        ErrorCard card(u"Title"_s, QString::fromLatin1(c.message), model, true);
        EXPECT_EQ(card.buttonSummary(), c.buttons) << c.message;
        EXPECT_EQ(card.sizeHint().width(), 380);
    }
    EXPECT_EQ(ErrorCard::firstLink(u"See https://example.com/a and https://example.com/b."_s)->toString(),
              u"https://example.com/a"_s);
}

TEST(OverlaySnapshotTest, PanelMorphSampledEarly)
{
    VirtualClock clock;
    OverlayPanel::reduceMotionOverride() = false;
    OverlayPanel::placementOverride() = QRectF(0, 0, 800, 600);
    OverlayModel model(&clock);
    OverlayPanel panel(model, &clock);
    model.setState(OverlayState::transcribing());
    panel.present(false);
    panel.commitPass();
    ASSERT_TRUE(panel.targetFrame().has_value());
    const QRect barFrame = *panel.targetFrame();
    EXPECT_EQ(barFrame.y() + barFrame.height(), 600 - 12);

    model.setState(OverlayState::error(u"Recording saved"_s, u"The service did not answer."_s));
    panel.commitPass();
    ASSERT_TRUE(panel.isMorphing());
    clock.advance(40ms);
    auto picture = [&panel, &clock] {
        QImage image(panel.size() * 2, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        panel.paintFrame(painter, clock.uptime());
        return image;
    };
    EXPECT_TRUE(Snapshot::matches(picture(), u"overlay"_s, u"panel-morph-early"_s));
    clock.advance(270ms);
    EXPECT_FALSE(panel.isMorphing()); // settled
    EXPECT_EQ(panel.size(), panel.targetFrame()->size());
    EXPECT_TRUE(Snapshot::matches(picture(), u"overlay"_s, u"panel-error-settled"_s));
    OverlayPanel::placementOverride().reset();
    OverlayPanel::reduceMotionOverride().reset();
}
