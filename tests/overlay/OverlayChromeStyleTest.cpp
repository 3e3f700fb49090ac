#include "overlay/chrome/OverlayChromeStyle.h"
#include "overlay/model/OverlayModel.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Kind = OverlayChromeStyle::Kind;

TEST(OverlayChromeStyleTest, StyleFollowsTheState)
{
    OverlayModel model;
    auto style = [&] { return OverlayChromeStyle::of(model); };
    EXPECT_EQ(style().kind, Kind::handle);
    EXPECT_EQ(style().fill, (QList<double>{0, 0, 0, 0.35}));
    model.setHotkeyActive(true);
    EXPECT_EQ(style().fill, (QList<double>{0, 0, 0, 0.85}));
    model.setShowHandle(false);
    EXPECT_EQ(style().kind, Kind::none);
    EXPECT_EQ(style().borderWidth, 0);

    model.setState(OverlayState::listening());
    const OverlayChromeStyle listening = style();
    EXPECT_EQ(listening.glow, (QList<double>{0, 0.816, 0.686, 1}));
    model.setAccent(OverlayModel::teal());
    EXPECT_FALSE(style() == listening);
    EXPECT_EQ(*style().glow, (QList<double>{0.02, 0.365, 0.31, 1}));

    model.setState(OverlayState::transcribing());
    const OverlayChromeStyle quiet = style();
    EXPECT_FALSE(quiet.glow.has_value());
    for (const OverlayState& state :
         {OverlayState::success(), OverlayState::notice(u"n"_s), OverlayState::learned(u"t"_s)}) {
        model.setState(state);
        EXPECT_EQ(style(), quiet);
    }
    model.setState(OverlayState::error(u"A"_s, u"B"_s));
    EXPECT_EQ(style().cornerRadius, 8.0);
    EXPECT_EQ(style().fill, (QList<double>{0.114, 0.102, 0.102, 1}));
    model.setState(OverlayState::result(u"x"_s));
    EXPECT_EQ(style().cornerRadius, 14.0);
    EXPECT_EQ(style().radius(QRectF(0, 0, 10, 40)), 14);
    EXPECT_EQ(quiet.radius(QRectF(0, 0, 10, 40)), 20);
    EXPECT_EQ(quiet.radius(QRectF(0, 0, 10, 0)), 0);
}
