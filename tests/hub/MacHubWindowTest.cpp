// The main window's geometry: first frame, keeping a frame on a screen, and
// the width from which pages show a side column.
#include "hub/window/MacHubWindow.h"
#include "hub/window/PortalView.h"

#include <gtest/gtest.h>

TEST(MacHubWindowTest, FramesStayOnAVisibleScreen)
{
    EXPECT_EQ(MacHubWindow::mainWidth(200), 0);
    EXPECT_EQ(MacHubWindow::mainWidth(1040), 824);
    EXPECT_TRUE(MacHubWindow::showsSideColumn(MacHubWindow::mainWidth(1016)));
    EXPECT_FALSE(MacHubWindow::showsSideColumn(MacHubWindow::mainWidth(1015)));
    EXPECT_EQ(MacHubWindow::initialFrame(QRectF(0, 25, 1440, 875)), QRectF(200, 102, 1040, 720));

    const QRectF left(0, 0, 1024, 640);
    const QRectF right(1024, 0, 1920, 1080);
    struct Case {
        const char* name;
        QRectF frame;
        QList<QRectF> screens;
        QRectF expected;
    };
    const Case cases[] = {
        {"shrinks to a small screen", QRectF(0, 0, 1040, 720), {left}, QRectF(0, 0, 1024, 640)},
        {"below the minimum on a tiny screen",
         QRectF(0, 0, 1040, 720),
         {QRectF(0, 0, 600, 500)},
         QRectF(0, 0, 600, 500)},
        {"grows to the minimum", QRectF(100, 100, 500, 400), {right}, QRectF(1024, 100, 720, 560)},
        {"the screen with the larger part", QRectF(900, 10, 800, 600), {left, right}, QRectF(1024, 10, 800, 600)},
        {"an unplugged screen lands on main", QRectF(5000, 5000, 800, 600), {left, right}, QRectF(224, 40, 800, 600)},
    };
    for (const Case& test : cases)
        EXPECT_EQ(MacHubWindow::clamped(test.frame, test.screens, test.screens.first()), test.expected) << test.name;
}

TEST(MacHubWindowTest, OverlaysFitTheirHost)
{
    EXPECT_EQ(PortalView::dialogSize(QSizeF(900, 700)), QSizeF(820, 636));
    EXPECT_EQ(PortalView::dialogSize(QSizeF(1200, 800)), QSizeF(940, 652));
    EXPECT_EQ(PortalView::dialogSize(QSizeF(60, 50)), QSizeF(0, 0));
    EXPECT_EQ(PortalView::sheetMaximum(QSizeF(1000, 700)), QSizeF(904, 604));
    EXPECT_EQ(PortalView::sheetMaximum(QSizeF(80, 80)), QSizeF(0, 0));
}
