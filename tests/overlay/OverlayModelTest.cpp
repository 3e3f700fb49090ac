#include "overlay/model/OverlayModel.h"

#include <QSignalSpy>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace Qt::StringLiterals;
using Kind = OverlayState::Kind;

TEST(OverlayStateTest, DerivedPropertiesAndEqualityFollowTheCase)
{
    struct Case {
        OverlayState state;
        bool card, bar, live;
    };
    const Case cases[] = {
        {OverlayState::idle(), false, false, true},
        {OverlayState::listening(), false, true, true},
        {OverlayState::transcribing(), false, true, true},
        {OverlayState::cleaning(), false, true, true},
        {OverlayState::success(), false, true, false},
        {OverlayState::notice(u"x"_s), false, true, false},
        {OverlayState::error(u"A"_s, u"B"_s), true, false, true},
        {OverlayState::result(u"t"_s), true, false, true},
        {OverlayState::learned(u"x"_s), false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.state.kind()));
        EXPECT_EQ(c.state.isCard(), c.card);
        EXPECT_EQ(c.state.isBar(), c.bar);
        EXPECT_EQ(c.state.showsLiveDetail(), c.live);
    }
    EXPECT_EQ(OverlayState::error(u"A"_s, u"B"_s), OverlayState::error(u"A"_s, u"B"_s));
    EXPECT_FALSE(OverlayState::error(u"A"_s, u"B"_s) == OverlayState::error(u"A"_s, u"C"_s));
    EXPECT_FALSE(OverlayState::notice(u"x"_s) == OverlayState::learned(u"x"_s));
    // Canonically equivalent texts: é precomposed and e + combining acute.
    EXPECT_EQ(OverlayState::notice(u"caf\u00e9"_s), OverlayState::notice(u"cafe\u0301"_s));
}

TEST(OverlayModelTest, ElapsedLabel)
{
    const std::pair<double, const char*> cases[] = {
        {-3, "00:00"},   {std::nan(""), "00:00"}, {std::numeric_limits<double>::infinity(), "00:00"},
        {5, "00:05"},    {59.9, "00:59"},         {754, "12:34"},
        {3599, "59:59"}, {3600, "1:00:00"},       {36000, "10:00:00"},
    };
    for (const auto& [seconds, label] : cases)
        EXPECT_EQ(OverlayModel::elapsedLabel(seconds), QString::fromLatin1(label)) << seconds;
    EXPECT_EQ(OverlayModel::learnedNoticeAccessibilityLabel(u"Kubernetes"_s), u"Added Kubernetes to dictionary"_s);
}

TEST(OverlayModelTest, AdoptWritesOnlyWhatDiffersAndHidesUnwantedPreview)
{
    OverlayModel live;
    auto copy = OverlayModel::displaying(live);
    EXPECT_EQ(&copy->waveform(), &live.waveform());
    live.setState(OverlayState::listening());
    live.setText(u"secret partial"_s);
    EXPECT_TRUE(copy->differs(live));
    EXPECT_TRUE(copy->adopt(live));
    EXPECT_EQ(copy->text(), QString());
    EXPECT_FALSE(copy->differs(live));

    QSignalSpy changes(copy.get(), &OverlayModel::changed);
    EXPECT_FALSE(copy->adopt(live));
    EXPECT_EQ(changes.count(), 0);

    live.setShowPreview(true);
    EXPECT_TRUE(copy->differs(live));
    copy->adopt(live);
    EXPECT_EQ(copy->text(), u"secret partial"_s);

    live.setElapsedSeconds(5.2);
    copy->adopt(live);
    live.setElapsedSeconds(5.9);
    EXPECT_FALSE(copy->differs(live));
    live.setElapsedSeconds(6.0);
    EXPECT_TRUE(copy->differs(live));

    live.learnedCaretRect = QRectF(1, 2, 3, 4);
    copy->adopt(live);
    EXPECT_EQ(copy->learnedCaretRect, live.learnedCaretRect);
}

TEST(OverlayModelTest, PredictsMorphOnlyForShapeChanges)
{
    OverlayModel from;
    OverlayModel to;
    auto predicts = [&] { return from.predictsMorph(to); };
    from.setState(OverlayState::listening());
    to.setState(OverlayState::transcribing());
    EXPECT_TRUE(predicts());

    from.setState(OverlayState::error(u"A"_s, u"B"_s));
    to.setState(OverlayState::error(u"A"_s, u"C"_s));
    EXPECT_FALSE(predicts());
    from.setState(OverlayState::result(u"x"_s));
    EXPECT_TRUE(predicts());
    to.setState(OverlayState::result(u"y"_s));
    to.setStatusDetail(u"changed"_s);
    EXPECT_FALSE(predicts());

    from.setState(OverlayState::listening());
    to.setState(OverlayState::listening());
    to.setStatusDetail(QString());
    to.setText(u"words"_s);
    to.setAccent(OverlayModel::teal());
    EXPECT_FALSE(predicts());
    to.setStatusDetail(u"detail"_s);
    EXPECT_TRUE(predicts());
    to.setStatusDetail(QString());
    from.setElapsedSeconds(3599);
    to.setElapsedSeconds(3600);
    EXPECT_TRUE(predicts());
    from.setElapsedSeconds(3600);
    to.setElapsedSeconds(3601);
    EXPECT_FALSE(predicts());
}

TEST(OverlayModelTest, CopyForwardsToTheLiveCallbackOfTheMoment)
{
    auto live = std::make_unique<OverlayModel>();
    auto copy = OverlayModel::displaying(*live);
    int first = 0;
    int second = 0;
    int picked = 0;
    live->onRetry = [&] { ++first; };
    live->onPickTarget = [&](int number) { picked = number; };
    live->onRetry = [&] { ++second; };
    copy->onRetry();
    copy->onPickTarget(3);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(picked, 3);
    live.reset();
    copy->onRetry(); // the source is gone: nothing happens
    EXPECT_EQ(second, 1);
}
