// Key presses turned into text with a keyboard layout.
#include "platform/KeyTranslator.h"
#include "platform/KeyPositions.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using Kind = KeyTranslator::Result::Kind;

namespace {
constexpr quint16 aKey = 0;
constexpr quint16 eKey = 14;
constexpr quint16 quoteKey = 39;

KeyTranslator::Result text(const QString& t)
{
    return {Kind::text, t};
}
}

TEST(KeyTranslator, LettersFollowShiftCapsAndTheLayout)
{
    const auto us = KeyTranslator::named(u"us"_s);
    ASSERT_TRUE(us) << "the keyboard layout data is not installed";
    EXPECT_EQ(us->press(aKey, false, false, false), text(u"a"_s));
    EXPECT_EQ(us->press(aKey, true, false, false), text(u"A"_s));
    EXPECT_EQ(us->press(aKey, false, true, false), text(u"A"_s));
    EXPECT_EQ(us->press(KeyPositions::space, false, false, false), text(u" "_s));
    EXPECT_EQ(us->press(KeyPositions::leftArrow, false, false, false).kind, Kind::failed);

    // The same position gives another letter on another layout.
    const auto fr = KeyTranslator::named(u"fr"_s);
    ASSERT_TRUE(fr);
    EXPECT_EQ(fr->press(aKey, false, false, false), text(u"q"_s));
    EXPECT_NE(us->currentLayout(), fr->currentLayout());
}

TEST(KeyTranslator, ADeadKeyWaitsAndComposesWithTheNextKey)
{
    const auto intl = KeyTranslator::named(u"us"_s, u"intl"_s);
    ASSERT_TRUE(intl);
    EXPECT_EQ(intl->press(quoteKey, false, false, false).kind, Kind::pending);
    EXPECT_EQ(intl->press(eKey, false, false, false), text(u"é"_s));
    EXPECT_EQ(intl->press(eKey, false, false, false), text(u"e"_s));
    EXPECT_EQ(intl->press(quoteKey, false, false, false).kind, Kind::pending);
    intl->reset();
    EXPECT_EQ(intl->press(eKey, false, false, false), text(u"e"_s));
}
