#include "ui/tokens/Hub.h"
#include "support/Snapshot.h"

#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QColor rgba(int r, int g, int b, double alpha = 1)
{
    QColor colour(r, g, b);
    colour.setAlphaF(float(alpha));
    return colour;
}

TEST(HubTest, ColoursResolveToThePaletteEntryOfEachLook)
{
    struct Case {
        const char* name;
        DynamicColor colour;
        QColor light;
        QColor dark;
    };
    const Case cases[] = {
        {"ink", Hub::ink(), rgba(0x0C, 0x0C, 0x0C), rgba(0xF4, 0xF4, 0xF3)},
        {"buttonGreen", Hub::buttonGreen(), rgba(0x05, 0x5D, 0x4F), rgba(0x05, 0x5D, 0x4F)},
        {"line", Hub::line(), rgba(0, 0, 0, 0.05), rgba(255, 255, 255, 0.09)},
        {"overlay card", Hub::shared(SharedProduct::overlayCard), rgba(0x1D, 0x1A, 0x1A), rgba(0x1D, 0x1A, 0x1A)},
        {"dynamic", Hub::dynamic(0x123456, 0xABCDEF), rgba(0x12, 0x34, 0x56), rgba(0xAB, 0xCD, 0xEF)},
        {"dynamicAlpha", Hub::dynamicAlpha(0.25, 0.5), rgba(0, 0, 0, 0.25), rgba(255, 255, 255, 0.5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.colour.resolve(Appearance::light), c.light);
        EXPECT_EQ(c.colour.resolve(Appearance::dark), c.dark);
    }
    EXPECT_EQ(Hub::blue(), Hub::green());
    EXPECT_EQ(Hub::pageFill(), Hub::cream());
    EXPECT_EQ(Hub::cardFill(), Hub::card());
    EXPECT_EQ(Hub::radius, 8);
    EXPECT_EQ(Hub::cardRadius, 12);
}

TEST(HubTest, AViewDrawsInTheLookOfItsNearestOverride)
{
    QWidget window;
    auto* panel = new QWidget(&window);
    auto* label = new QWidget(panel);
    EXPECT_EQ(Appearances::of(label), Appearances::system());

    Appearances::setOverride(&window, Appearance::dark);
    EXPECT_EQ(Appearances::of(label), Appearance::dark);
    Appearances::setOverride(panel, Appearance::light);
    EXPECT_EQ(Appearances::of(label), Appearance::light);
    EXPECT_EQ(Hub::ink().resolve(label), Hub::ink().light);
    Appearances::setOverride(panel, std::nullopt);
    EXPECT_EQ(Hub::ink().resolve(label), Hub::ink().dark);
}

// A swatch that paints a Hub colour the way every view will: resolved when
// painted, for the look of the widget.
class Swatch : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Hub::cream().resolve(this));
        painter.drawRect(rect());
        painter.setBrush(Hub::green().resolve(this));
        painter.drawRoundedRect(QRectF(rect()).adjusted(4, 4, -4, -4), Hub::cardRadius, Hub::cardRadius);
    }
};

TEST(HubTest, ARenderPaintsTheChosenLook)
{
    Swatch swatch;
    swatch.resize(40, 24);
    for (const auto& [appearance, name] :
         {std::pair{Appearance::light, u"hub-swatch-light"_s}, std::pair{Appearance::dark, u"hub-swatch-dark"_s}}) {
        const QImage image = Snapshot::render(swatch, appearance);
        EXPECT_EQ(image.size(), QSize(80, 48));
        EXPECT_EQ(QColor(image.pixel(2, 2)), Hub::cream().resolve(appearance));
        EXPECT_EQ(QColor(image.pixel(40, 24)), Hub::green().resolve(appearance));
        EXPECT_TRUE(Snapshot::matches(image, u"ui"_s, name));
    }
    EXPECT_FALSE(swatch.property("vrlAppearance").isValid());
}

}
