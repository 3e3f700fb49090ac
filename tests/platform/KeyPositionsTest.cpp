// The one table of physical key positions.
#include "platform/KeyPositions.h"

#include <gtest/gtest.h>

TEST(KeyPositions, X11KeyCodesMapToPositions)
{
    struct Case {
        quint32 x11;
        quint16 position;
    };
    // X11 key codes are the kernel's input codes + 8.
    const Case cases[] = {
        {38, 0}, // A
        {52, 6}, // Z
        {55, 9}, // V
        {36, KeyPositions::returnKey},
        {104, KeyPositions::keypadEnter},
        {22, KeyPositions::deleteBackward},
        {119, KeyPositions::deleteForward},
        {23, KeyPositions::tab},
        {65, KeyPositions::space},
        {113, KeyPositions::leftArrow},
        {110, KeyPositions::home},
        {37, KeyPositions::control},
        {64, KeyPositions::option},
        {133, KeyPositions::command},
        {105, KeyPositions::rightControl},
        {7, KeyPositions::unknown},
        {255, KeyPositions::unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyPositions::fromX11(c.x11), c.position) << c.x11;
    EXPECT_EQ(KeyPositions::modifierFlag(KeyPositions::rightControl), KeyPositions::Flags::control);
    EXPECT_EQ(KeyPositions::modifierFlag(KeyPositions::command), KeyPositions::Flags::command);
    EXPECT_EQ(KeyPositions::modifierFlag(0), 0u);
}
