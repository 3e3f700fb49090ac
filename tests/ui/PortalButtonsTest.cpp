#include "PortalTestPage.h"
#include "support/Snapshot.h"
#include "ui/controls/IconButton.h"
#include "ui/controls/PortalGlyph.h"
#include "ui/controls/PortalLink.h"
#include "ui/environment/PortalEnvironment.h"
#include "ui/tokens/PortalColor.h"
#include "ui/type/FontLoader.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Page = PortalTestPage;

QColor tokenColour(const Portal::Token& token)
{
    return Portal::color(token).resolve(Appearance::light);
}

void stillAndShown(QWidget& page)
{
    PortalEnvironment still;
    still.animates = false;
    PortalEnvironment::set(&page, still);
    page.show();
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
}

TEST(PortalButtonsTest, EveryGlyphTheControlsNameIsDrawn)
{
    for (const char* name : {"magnifier", "cross", "chevron-down", "info-circle", "warning-triangle", "gear",
                             "microphone", "copy", "trash", "checkmark"})
        EXPECT_TRUE(PortalGlyph::exists(QString::fromLatin1(name))) << name;
    EXPECT_FALSE(PortalGlyph::exists(u"no-such-glyph"_s));
}

TEST(PortalButtonsTest, LinksDarkenAndUnderlineUnderThePointerAndFadeWhilePressed)
{
    Page page;
    auto* row = new QHBoxLayout(&page);
    auto* quiet = new PortalLink(u"Show all"_s, true);
    auto* green = new PortalLink(u"Open settings"_s);
    row->addWidget(quiet);
    row->addWidget(green);
    stillAndShown(page);

    EXPECT_EQ(quiet->textColour(), tokenColour(Portal::Tokens::ink3));
    EXPECT_FALSE(quiet->underlined());
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(quiet, &enter);
    EXPECT_EQ(quiet->textColour(), tokenColour(Portal::Tokens::ink1));
    EXPECT_TRUE(quiet->underlined());
    EXPECT_EQ(green->textColour(), tokenColour(Portal::Tokens::greenText));

    quiet->setDown(true);
    EXPECT_DOUBLE_EQ(quiet->contentOpacity(), 0.8);
    quiet->setDown(false);
    quiet->setEnabled(false);
    EXPECT_DOUBLE_EQ(quiet->contentOpacity(), 0.42);

    QSignalSpy clicks(green, &QAbstractButton::clicked);
    green->setFocus();
    QTest::keyClick(green, Qt::Key_Space);
    EXPECT_EQ(clicks.size(), 1);
}

TEST(PortalButtonsTest, IconButtonsFillByStateWithOnStrongestThenPressedThenHovered)
{
    Page page;
    auto* row = new QHBoxLayout(&page);
    auto* off = new IconButton(u"copy"_s, u"Copy"_s);
    auto* on = new IconButton(u"gear"_s, u"Settings"_s, u"Open the settings"_s, PortalControlSize::small);
    on->setOn(true);
    row->addWidget(off);
    row->addWidget(on);
    stillAndShown(page);

    EXPECT_EQ(off->sizeHint(), QSize(30, 30));
    EXPECT_EQ(on->sizeHint(), QSize(26, 26));
    EXPECT_EQ(off->toolTip(), u"Copy"_s);
    EXPECT_EQ(on->toolTip(), u"Open the settings"_s);
    EXPECT_EQ(on->accessibleName(), u"Settings"_s);
    EXPECT_TRUE(on->isChecked()) << "assistive technologies see the on state as selected";
    EXPECT_FALSE(off->isChecked());

    EXPECT_EQ(off->fillColour(0).alpha(), 0);
    EXPECT_EQ(off->fillColour(1), tokenColour(Portal::Tokens::hover));
    off->setDown(true);
    emit off->pressed();
    EXPECT_EQ(off->fillColour(1), tokenColour(Portal::Tokens::selected));
    EXPECT_EQ(off->glyphColour(), tokenColour(Portal::Tokens::ink1));
    for (const double progress : {0.0, 1.0})
        EXPECT_EQ(on->fillColour(progress), tokenColour(Portal::Tokens::greenSoft));
    EXPECT_EQ(on->glyphColour(), tokenColour(Portal::Tokens::greenText));

    QSignalSpy clicks(on, &QAbstractButton::clicked);
    on->setFocus();
    QTest::keyClick(on, Qt::Key_Space);
    EXPECT_EQ(clicks.size(), 1);
    EXPECT_TRUE(on->isChecked()) << "a click runs the action; the caller switches the state";

    on->setBadge(true);
    EXPECT_EQ(on->badgeRect(), QRectF(26 - 5 - 6, 5, 6, 6));
}

TEST(PortalButtonsTest, LinksAndIconButtonsInBothLooks)
{
    FontLoader::registerBundledFonts();
    Page page;
    auto* row = new QHBoxLayout(&page);
    row->addWidget(new PortalLink(u"Open settings"_s));
    row->addWidget(new PortalLink(u"Show all"_s, true));
    row->addWidget(new IconButton(u"copy"_s, u"Copy"_s));
    auto* on = new IconButton(u"microphone"_s, u"Microphone"_s);
    on->setOn(true);
    row->addWidget(on);
    auto* badged = new IconButton(u"gear"_s, u"Settings"_s, {}, PortalControlSize::small);
    badged->setBadge(true);
    row->addWidget(badged);
    auto* disabled = new IconButton(u"trash"_s, u"Delete"_s);
    disabled->setEnabled(false);
    row->addWidget(disabled);
    row->addStretch();
    page.resize(380, 48);
    row->activate();
    for (const Appearance look : {Appearance::light, Appearance::dark}) {
        EXPECT_TRUE(Snapshot::matches(Snapshot::render(page, look), u"ui"_s,
                                      look == Appearance::light ? u"buttons-light"_s : u"buttons-dark"_s));
    }
}

}
