#include "ui/type/PortalTextStyle.h"
#include "ui/type/FontLoader.h"

#include <QFontInfo>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Portal::TextStyle;

namespace {

TEST(PortalTextStyleTest, OnlyTheTwoLargeTitlesUseTheDisplayCut)
{
    FontLoader::registerBundledFonts();
    const TextStyle* all[] = {&TextStyle::homeTitle,
                              &TextStyle::pageTitle,
                              &TextStyle::sectionTitle,
                              &TextStyle::bigKeyCap,
                              &TextStyle::insightsHeading,
                              &TextStyle::statValue,
                              &TextStyle::miniValue,
                              &TextStyle::learnValue,
                              &TextStyle::sectionHead,
                              &TextStyle::sheetTitle,
                              &TextStyle::emptyTitle,
                              &TextStyle::brand,
                              &TextStyle::lead,
                              &TextStyle::body,
                              &TextStyle::chip,
                              &TextStyle::rowText,
                              &TextStyle::rowTitle,
                              &TextStyle::settingTitle,
                              &TextStyle::navLabel,
                              &TextStyle::bannerTitle,
                              &TextStyle::link,
                              &TextStyle::quietLink,
                              &TextStyle::secondary,
                              &TextStyle::banner,
                              &TextStyle::caption};
    int display = 0;
    for (const TextStyle* style : all) {
        if (style->usesDisplay()) {
            ++display;
            EXPECT_EQ(QFontInfo(style->font()).family(), u"Inter Display"_s);
        } else {
            EXPECT_EQ(QFontInfo(style->font()).family(), u"Inter"_s);
            EXPECT_EQ(style->font().weight(), style->weight);
        }
    }
    EXPECT_EQ(display, 2);
    EXPECT_TRUE(TextStyle::homeTitle.usesDisplay());
    EXPECT_TRUE(TextStyle::pageTitle.usesDisplay());
    EXPECT_FALSE(TextStyle::statValue.usesDisplay());
}

TEST(PortalTextStyleTest, TrackingAndLineSpacingFollowTheStyle)
{
    FontLoader::registerBundledFonts();
    EXPECT_DOUBLE_EQ(TextStyle::homeTitle.tracking(), -1.408);
    EXPECT_NEAR(TextStyle::homeTitle.font().letterSpacing(), -1.408, 1.0 / 64); // stored in 1/64 px
    // A line height below the face's own gives no negative spacing.
    EXPECT_EQ(TextStyle::bigKeyCap.lineSpacing(), 0);
    EXPECT_EQ(TextStyle::rowText.lineSpacing(), 21 - Portal::naturalLineHeight(14));
    EXPECT_GT(Portal::naturalLineHeight(14), 14);

    constexpr TextStyle plain = TextStyle::make(12);
    EXPECT_EQ(plain.lineHeight, 12);
    EXPECT_EQ(plain.weight, QFont::Normal);
    EXPECT_EQ(plain.trackingEm, 0);
    EXPECT_EQ(TextStyle::sheetTitle, TextStyle::emptyTitle);
}

TEST(PortalTextStyleTest, CountsAreGroupedInTheInterfaceLanguage)
{
    EXPECT_EQ(Portal::formatCount(1234), u"1,234"_s);
    EXPECT_EQ(Portal::formatCount(7), u"7"_s);
}

}
