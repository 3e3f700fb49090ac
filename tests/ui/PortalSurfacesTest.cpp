#include "PortalTestPage.h"
#include "core/time/VirtualClock.h"
#include "support/Snapshot.h"
#include "ui/controls/ExpandingSearch.h"
#include "ui/controls/PillSegmented.h"
#include "ui/controls/PortalField.h"
#include "ui/controls/PortalSwitch.h"
#include "ui/controls/PortalToast.h"
#include "ui/environment/PortalEnvironment.h"
#include "ui/environment/PortalLayoutProbes.h"
#include "ui/surfaces/PortalBackdrop.h"
#include "ui/surfaces/PortalPopBackground.h"
#include "ui/tokens/PortalMetrics.h"
#include "ui/type/FontLoader.h"
#include "ui/type/HubFont.h"
#include "ui/type/TabularDigits.h"

#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Page = PortalTestPage;

TEST(PortalSurfacesTest, ABackdropFollowsItsViewUnderItAndTakesNoClicks)
{
    Page page;
    auto* view = new QWidget(&page);
    view->setGeometry(40, 30, 100, 50);
    auto* backdrop = PortalPopBackground::attach(view, Portal::Radius::toast);
    page.resize(300, 200);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));

    const QMarginsF reach = PortalPopBackground::reach();
    EXPECT_GT(reach.bottom(), reach.top()) << "the shadows fall downwards";
    EXPECT_GT(reach.bottom(), reach.left());
    EXPECT_EQ(backdrop->parentWidget(), &page);
    EXPECT_TRUE(backdrop->geometry().contains(view->geometry()));
    EXPECT_TRUE(backdrop->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(page.childAt(view->geometry().center()), view) << "the layer lies under the view";

    view->move(60, 40);
    view->resize(120, 60);
    EXPECT_EQ(backdrop->geometry().topLeft() + QPoint(qCeil(reach.left()), qCeil(reach.top())), QPoint(60, 40));
    EXPECT_TRUE(backdrop->geometry().contains(view->geometry()));
    view->hide();
    EXPECT_FALSE(backdrop->isVisible());
    view->show();
    EXPECT_TRUE(backdrop->isVisible());

    QPointer<PortalBackdrop> watched(backdrop);
    delete view;
    EXPECT_TRUE(QTest::qWaitFor([&] { return watched.isNull(); }, 2000)) << "the layer goes with its view";
}

TEST(PortalSurfacesTest, TheFieldIsAtLeastItsHeightAndHalosOnlyWhileFocused)
{
    FontLoader::registerBundledFonts();
    Page page;
    auto* column = new QVBoxLayout(&page);
    auto* first = new PortalField;
    auto* second = new PortalField;
    column->addWidget(first);
    column->addWidget(second);
    page.resize(300, 120);
    page.show();
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));

    EXPECT_GE(first->height(), 34);
    EXPECT_EQ(first->halo()->parentWidget(), &page) << "a field made without a parent gets its halo when placed";
    EXPECT_EQ(first->halo()->geometry(), first->geometry().marginsAdded(QMargins(3, 3, 3, 3)));

    first->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return first->hasFocus(); }, 2000));
    QTest::keyClicks(first, u"Wingtip"_s);
    EXPECT_EQ(first->text(), u"Wingtip"_s);
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_TRUE(second->hasFocus()) << "the keyboard moves on to the next field";
}

TEST(PortalSurfacesTest, FieldsAndAToastOnItsSurfaceInBothLooks)
{
    FontLoader::registerBundledFonts();
    Page page;
    auto* column = new QVBoxLayout(&page);
    column->setContentsMargins(24, 16, 24, 48);
    column->setSpacing(14);
    auto* focused = new PortalField;
    focused->setText(u"Wingtip"_s);
    auto* empty = new PortalField;
    empty->setPlaceholderText(u"Add a word"_s);
    column->addWidget(focused);
    column->addWidget(empty);
    auto* toast = new PortalToast(PortalToastMessage(u"Deleted from history"_s, {}, u"Undo"_s, false, [] { }), {});
    column->addWidget(toast, 0, Qt::AlignHCenter);
    page.resize(360, 190);
    page.show();
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    focused->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return focused->hasFocus(); }, 2000));
    // The caret blinks: a snapshot shows the field without it.
    focused->setCursorPosition(0);
    focused->setReadOnly(true);
    for (const Appearance look : {Appearance::light, Appearance::dark}) {
        EXPECT_TRUE(Snapshot::matches(Snapshot::render(page, look), u"ui"_s,
                                      look == Appearance::light ? u"surfaces-light"_s : u"surfaces-dark"_s));
    }
}

TEST(PortalSurfacesTest, AClickedSegmentTakesTheSelectedLookOverTheAnimation)
{
    FontLoader::registerBundledFonts();
    Page page;
    auto* column = new QVBoxLayout(&page);
    auto* segmented = new PillSegmented({{1, u"All"_s}, {2, u"Kept"_s}}, 1);
    column->addWidget(segmented);
    page.resize(300, 60);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));

    const struct {
        bool animates;
        bool reduceMotion;
        int halfway;
        int done;
    } cases[] = {{true, false, 100, 200}, {true, true, 75, 150}, {false, false, 0, 0}};
    VirtualClock clock;
    int next = 2;
    for (const auto& example : cases) {
        PortalEnvironment environment;
        environment.clock = &clock;
        environment.animates = example.animates;
        environment.reduceMotion = example.reduceMotion;
        PortalEnvironment::set(&page, environment);
        const int from = 3 - next;
        segmented->segmentButtons()[next - 1]->click();
        if (example.done == 0) {
            EXPECT_EQ(segmented->raised(next - 1), 1.0) << "without animations the look moves at once";
            EXPECT_EQ(segmented->raised(from - 1), 0.0);
        } else {
            clock.advance(std::chrono::milliseconds(example.halfway));
            EXPECT_GT(segmented->raised(next - 1), 0.0);
            EXPECT_LT(segmented->raised(next - 1), 1.0) << "reduce motion: " << example.reduceMotion;
            EXPECT_GT(segmented->raised(from - 1), 0.0) << "the old look fades out as the new one fades in";
            clock.advance(std::chrono::milliseconds(example.done - example.halfway + 1));
            EXPECT_EQ(segmented->raised(next - 1), 1.0);
            EXPECT_EQ(segmented->raised(from - 1), 0.0);
        }
        next = from;
    }
    segmented->setSelection(2);
    EXPECT_EQ(segmented->raised(1), 1.0) << "a selection set by the page shows at once";
}

TEST(PortalSurfacesTest, TheSearchFieldFadesInAsItWidens)
{
    FontLoader::registerBundledFonts();
    Page page;
    auto* row = new QHBoxLayout(&page);
    auto* search = new ExpandingSearch(u"Search words"_s, u"Clear search"_s, false);
    row->addWidget(search);
    row->addStretch();
    VirtualClock clock;
    PortalEnvironment environment;
    environment.clock = &clock;
    PortalEnvironment::set(&page, environment);
    page.resize(300, 60);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));

    search->send(ExpandingSearchModel::Event::open);
    clock.advance(std::chrono::milliseconds(100));
    EXPECT_GT(search->openness(), 0.0);
    EXPECT_LT(search->openness(), 1.0);
    EXPECT_GT(search->sizeHint().width(), 32);
    EXPECT_LT(search->sizeHint().width(), 210);
    auto* fade = qobject_cast<QGraphicsOpacityEffect*>(search->field()->graphicsEffect());
    ASSERT_NE(fade, nullptr) << "the field fades in while the width grows";
    EXPECT_DOUBLE_EQ(fade->opacity(), search->openness());
    clock.advance(std::chrono::milliseconds(101));
    EXPECT_EQ(search->openness(), 1.0);
    EXPECT_EQ(search->field()->graphicsEffect(), nullptr) << "at rest the field draws without an effect";
    EXPECT_TRUE(search->field()->isVisible());

    search->send(ExpandingSearchModel::Event::escape);
    clock.advance(std::chrono::milliseconds(201));
    EXPECT_FALSE(search->field()->isVisible());
    EXPECT_EQ(search->sizeHint(), QSize(32, 32));
}

TEST(PortalSurfacesTest, ASwitchReportsItsTrackUnderItsPhysicalTargetOnly)
{
    Page page;
    auto probes = std::make_shared<PortalLayoutProbes>();
    PortalEnvironment environment;
    environment.probes = probes;
    PortalEnvironment::set(&page, environment);
    auto* row = new QHBoxLayout(&page);
    auto* named = new PortalSwitch(u"Save history"_s, true);
    named->setPhysicalTarget(u"history-save-switch"_s);
    auto* plain = new PortalSwitch(u"Learn words"_s);
    row->addWidget(named);
    row->addWidget(plain);
    page.resize(400, 60);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));

    const auto probe = probes->find(u"history-save-switch"_s);
    ASSERT_TRUE(probe.has_value());
    EXPECT_EQ(probe->frame.size(), QSizeF(32, 19)) << "the track, not the label";
    const QPointF trackInWindow = named->trackRect().topLeft() + QPointF(named->mapTo(&page, QPoint()));
    EXPECT_EQ(probe->frame.topLeft(), trackInWindow);
    EXPECT_EQ(probes->all().size(), 1) << "a switch without a target reports nothing";
}

TEST(PortalSurfacesTest, TabularDigitsTakeOneWidthEach)
{
    FontLoader::registerBundledFonts();
    const QFont font = HubFont::make(12);
    EXPECT_DOUBLE_EQ(TabularDigits::width(font, u"1,111"_s), TabularDigits::width(font, u"8,888"_s));
    EXPECT_GT(TabularDigits::width(font, u"1,111"_s), TabularDigits::width(font, u"1111"_s));
    EXPECT_EQ(TabularDigits::width(font, QString()), 0);
}

}
