// Placing the word-learned notice away from the caret.
#include "learning/notice/LearnedNoticePlacement.h"

#include <gtest/gtest.h>
#include <limits>

using namespace LearnedNoticePlacement;

TEST(LearnedNoticePlacement, AvoidsTheCaret)
{
    const QRectF screen(0, 0, 1000, 800); // y up: the bottom edge is y = 0
    const QSizeF size(236, 40);
    const QRectF standard = standardFrame(size, screen);
    EXPECT_EQ(standard, QRectF(382, 12, 236, 40));
    const QRectF top = topFrame(size, screen);
    EXPECT_EQ(top, QRectF(382, 748, 236, 40));

    EXPECT_EQ(frame(standard, screen, QRectF(100, 400, 2, 18)), standard);
    EXPECT_EQ(frame(standard, screen, std::nullopt), standard);
    EXPECT_EQ(frame(standard, screen, QRectF(500, 59, 2, 18)), top); // 7 points above the notice
    EXPECT_EQ(frame(standard, screen, QRectF(500, 61, 2, 18)), standard); // 9 points above
    EXPECT_EQ(frame(standard, screen, QRectF(500, 30, 2, 720)), std::nullopt);
    EXPECT_EQ(frame(standard, screen, QRectF()), standard);
    const double infinity = std::numeric_limits<double>::infinity();
    EXPECT_EQ(frame(standard, screen, QRectF(-infinity, -infinity, infinity, infinity)), standard);
    // The top place depends on the screen only.
    const QRectF elsewhere(10, 20, 236, 40);
    EXPECT_EQ(frame(elsewhere, screen, QRectF(20, 30, 2, 18)), top);
}
