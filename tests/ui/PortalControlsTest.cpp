#include "PortalTestPage.h"
#include "core/time/VirtualClock.h"
#include "support/Snapshot.h"
#include "ui/controls/PortalDisabledLook.h"
#include "ui/controls/PortalHoverState.h"
#include "ui/controls/PortalPill.h"
#include "ui/controls/PortalSwitch.h"
#include "ui/environment/PortalEnvironment.h"
#include "ui/tokens/PortalAnimation.h"
#include "ui/tokens/PortalColor.h"
#include "ui/type/FontLoader.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Page = PortalTestPage;

const QString longTitle = u"Send the recording again to the transcription service and wait for the answer"_s;

TEST(PortalControlsTest, PillsTakeTheHeightOfTheirSizeAndAFullWidthTitleWrapsToThreeLines)
{
    FontLoader::registerBundledFonts();
    EXPECT_EQ(PortalPill(u"Copy"_s).sizeHint().height(), 32);
    EXPECT_EQ(PortalPill(u"Copy"_s, PortalPill::Kind::soft, PortalControlSize::small).sizeHint().height(), 26);
    const PortalPill single(longTitle);
    EXPECT_EQ(single.heightForWidth(200), 32);
    EXPECT_FALSE(single.hasHeightForWidth());

    const PortalPill wrapped(longTitle, PortalPill::Kind::green, PortalControlSize::regular, true);
    ASSERT_TRUE(wrapped.hasHeightForWidth());
    const int twoLines = wrapped.heightForWidth(480);
    EXPECT_GT(twoLines, 32);
    const int narrow = wrapped.heightForWidth(120);
    EXPECT_GT(narrow, twoLines);
    EXPECT_EQ(wrapped.heightForWidth(60), narrow) << "at most three lines";
    EXPECT_EQ(wrapped.heightForWidth(4000), 32);
}

TEST(PortalControlsTest, DisabledControlsDimUnlessAModalLayerCoversThem)
{
    QWidget page;
    auto* pill = new PortalPill(u"Delete"_s, PortalPill::Kind::danger, PortalControlSize::regular, false, &page);
    EXPECT_EQ(PortalDisabledLook::opacity(pill), 1.0);
    pill->setEnabled(false);
    EXPECT_EQ(PortalDisabledLook::opacity(pill), 0.42);
    PortalEnvironment covered;
    covered.modalCovered = true;
    PortalEnvironment::set(&page, covered);
    EXPECT_EQ(PortalDisabledLook::opacity(pill), 1.0);
}

TEST(PortalControlsTest, TheKeyboardReachesAndUsesEachControl)
{
    Page page;
    auto* row = new QHBoxLayout(&page);
    auto* pill = new PortalPill(u"Save"_s, PortalPill::Kind::green);
    auto* toggle = new PortalSwitch(u"Play sounds"_s, true);
    row->addWidget(pill);
    row->addWidget(toggle);
    PortalEnvironment still;
    still.animates = false;
    PortalEnvironment::set(&page, still);
    page.show();
    page.activateWindow();
    pill->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));

    QSignalSpy clicks(pill, &QAbstractButton::clicked);
    QTest::keyClick(pill, Qt::Key_Space);
    EXPECT_EQ(clicks.size(), 1);
    EXPECT_EQ(pill->accessibleName().isEmpty() ? pill->text() : pill->accessibleName(), u"Save"_s);

    QTest::keyClick(&page, Qt::Key_Tab);
    EXPECT_TRUE(toggle->hasFocus());
    QTest::keyClick(toggle, Qt::Key_Space);
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_EQ(toggle->knobPosition(), 1) << "with animations off the knob moves at once";
    toggle->setChecked(false);
    EXPECT_EQ(toggle->knobPosition(), 0);
}

// The knob and the hover state move on the window's clock, so a test steps
// them: at rest when they start, on their way halfway, there at the end.
TEST(PortalControlsTest, SwitchAndHoverAnimateOnTheWindowsClock)
{
    VirtualClock clock;
    Page page;
    auto* row = new QHBoxLayout(&page);
    auto* toggle = new PortalSwitch(u"Play sounds"_s, true);
    auto* hovered = new QWidget;
    auto* hover = new PortalHoverState(hovered);
    row->addWidget(toggle);
    row->addWidget(hovered);
    PortalEnvironment moving;
    moving.clock = &clock;
    PortalEnvironment::set(&page, moving);

    struct Case {
        const char* name;
        std::function<void()> start;
        std::function<double()> value;
        std::chrono::milliseconds duration;
    };
    const Case cases[] = {
        {"switch", [&] { toggle->click(); }, [&] { return toggle->knobPosition(); },
         Portal::Animation::switchKnob().duration},
        {"hover", [&] { hover->setHovered(true); }, [&] { return hover->progress(); },
         Portal::Animation::hover().duration},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        test.start();
        EXPECT_EQ(test.value(), 0);
        clock.advance(test.duration / 2);
        EXPECT_GT(test.value(), 0);
        EXPECT_LT(test.value(), 1);
        clock.advance(test.duration / 2);
        EXPECT_EQ(test.value(), 1);
    }
}

TEST(PortalControlsTest, PillsAndSwitchesInBothLooks)
{
    FontLoader::registerBundledFonts();
    Page page;
    auto* column = new QVBoxLayout(&page);
    auto* pills = new QHBoxLayout;
    for (const auto kind :
         {PortalPill::Kind::green, PortalPill::Kind::soft, PortalPill::Kind::ghost, PortalPill::Kind::danger})
        pills->addWidget(new PortalPill(u"Copy text"_s, kind));
    pills->addStretch();
    column->addLayout(pills);
    column->addWidget(new PortalPill(longTitle, PortalPill::Kind::soft, PortalControlSize::regular, true));
    auto* switches = new QHBoxLayout;
    auto* on = new PortalSwitch(u"Sounds"_s, true);
    on->setChecked(true);
    auto* off = new PortalSwitch(u"Sounds"_s);
    auto* disabled = new PortalSwitch(u"Sounds"_s);
    disabled->setEnabled(false);
    switches->addWidget(on);
    switches->addWidget(off);
    switches->addWidget(disabled);
    switches->addStretch();
    column->addLayout(switches);
    page.resize(460, 170);
    column->activate();
    for (const Appearance look : {Appearance::light, Appearance::dark}) {
        EXPECT_TRUE(Snapshot::matches(Snapshot::render(page, look), u"ui"_s,
                                      look == Appearance::light ? u"controls-light"_s : u"controls-dark"_s));
    }
}

}
