#include "ui/type/DisplayFont.h"
#include "ui/type/FontLoader.h"
#include "ui/type/HubFont.h"

#include <QFontInfo>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(FontTest, TheInstalledFacesRegisterOnceAndAgain)
{
    ASSERT_FALSE(FontLoader::interAvailable());
    FontLoader::registerBundledFonts();
    ASSERT_TRUE(FontLoader::interAvailable()) << "the Inter faces are installed by scripts/install-deps";
    FontLoader::registerBundledFonts();
    EXPECT_TRUE(FontLoader::interAvailable());
}

TEST(FontTest, EachWeightDrawsWithItsFaceAtTheSizeInLogicalPixels)
{
    struct Case {
        QFont::Weight weight;
        QString face;
    };
    const Case cases[] = {{QFont::Light, u"Inter-Regular"_s}, {QFont::Normal, u"Inter-Regular"_s},
                          {QFont::Medium, u"Inter-Medium"_s}, {QFont::DemiBold, u"Inter-SemiBold"_s},
                          {QFont::Bold, u"Inter-Bold"_s},     {QFont::Black, u"Inter-Bold"_s}};
    FontLoader::registerBundledFonts();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face.toStdString());
        EXPECT_EQ(HubFont::faceName(c.weight), c.face);
        const QFont font = HubFont::make(14, c.weight);
        EXPECT_EQ(QFontInfo(font).family(), u"Inter"_s);
        EXPECT_EQ(QFontInfo(font).pixelSize(), 14);
    }
    // Qt's font engine draws whole pixel sizes: 13.5 is drawn at 14.
    EXPECT_EQ(QFontInfo(HubFont::make(13.5)).pixelSize(), 14);
    EXPECT_EQ(QFontInfo(HubFont::make(12)).pixelSize(), 12);
}

TEST(FontTest, TitlesFromTwentyEightUseTheDisplayCutAndSmallerOnesTheSemiboldFace)
{
    EXPECT_EQ(DisplayFont::make(40).family(), HubFont::make(40, QFont::DemiBold).family()) << "before registration";
    FontLoader::registerBundledFonts();
    ASSERT_TRUE(DisplayFont::available());
    EXPECT_EQ(QFontInfo(DisplayFont::make(28)).family(), u"Inter Display"_s);
    EXPECT_EQ(DisplayFont::make(28).weight(), QFont::DemiBold);
    EXPECT_EQ(QFontInfo(DisplayFont::make(27.99)).family(), u"Inter"_s);
    EXPECT_EQ(DisplayFont::make(27.99).weight(), QFont::DemiBold);
    EXPECT_EQ(QFontInfo(DisplayFont::make(std::nan(""))).family(), u"Inter"_s);
}

}
