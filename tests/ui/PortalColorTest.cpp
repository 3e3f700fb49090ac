#include "ui/tokens/PortalColor.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// WCAG 2 relative luminance of an opaque sRGB colour.
double luminance(const QColor& colour)
{
    auto channel
        = [](double value) { return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

QColor over(const QColor& top, const QColor& bottom)
{
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + bottom.redF() * (1 - a)),
                            float(top.greenF() * a + bottom.greenF() * (1 - a)),
                            float(top.blueF() * a + bottom.blueF() * (1 - a)));
}

TEST(PortalColorTest, TheTableHasEachOfItsFortyFourTokensOnceInOrder)
{
    const QList<Portal::Token>& all = Portal::Tokens::all();
    ASSERT_EQ(all.size(), 44);
    QSet<QString> names;
    for (const Portal::Token& token : all)
        names.insert(token.name);
    EXPECT_EQ(names.size(), 44);
    EXPECT_EQ(all.first().name, u"bg"_s);
    EXPECT_EQ(all.last().name, u"raisedShadow"_s);
    EXPECT_EQ(Portal::colorsByName().size(), 44);
    EXPECT_EQ(Portal::colorsByName().value(u"hover"_s), Portal::color(Portal::Tokens::hover));
}

TEST(PortalColorTest, TokensResolveToTheirLightAndDarkValues)
{
    struct Case {
        const Portal::Token& token;
        Portal::RGBA light;
        Portal::RGBA dark;
    };
    const Case cases[] = {
        {Portal::Tokens::bg, {255, 255, 255, 1}, {19, 20, 22, 1}},
        {Portal::Tokens::cardEdge, {255, 255, 255, 0}, {255, 255, 255, 0.05}},
        {Portal::Tokens::fillThin, {120, 110, 96, 0.065}, {255, 255, 255, 0.04}},
        {Portal::Tokens::ink3, {12, 12, 12, 0.6}, {244, 244, 243, 0.58}},
        {Portal::Tokens::greenHover, {4, 65, 55, 1}, {10, 110, 94, 1}},
        {Portal::Tokens::hm2, {134, 217, 198, 1}, {29, 100, 85, 1}},
        {Portal::Tokens::popShadowNear, {20, 16, 10, 0.06}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token.name.toStdString());
        EXPECT_EQ(c.token.light, c.light);
        EXPECT_EQ(c.token.dark, c.dark);
        const DynamicColor colour = Portal::color(c.token);
        EXPECT_EQ(colour.resolve(Appearance::light), c.light.toColor());
        EXPECT_EQ(colour.resolve(Appearance::dark), c.dark.toColor());
    }
    EXPECT_EQ(Portal::rgb(0x055D4F), (Portal::RGBA{5, 93, 79, 1}));
    EXPECT_EQ(Portal::neutral(0.3), (Portal::RGBA{120, 110, 96, 0.3}));
}

TEST(PortalColorTest, TertiaryTextKeepsItsContrastOverThePageInBothLooks)
{
    for (const Appearance look : {Appearance::light, Appearance::dark}) {
        const QColor page = Portal::color(Portal::Tokens::bg).resolve(look);
        const QColor text = over(Portal::color(Portal::Tokens::ink3).resolve(look), page);
        const double a = luminance(page), b = luminance(text);
        EXPECT_GE((std::max(a, b) + 0.05) / (std::min(a, b) + 0.05), 4.5) << int(look);
    }
}

}
