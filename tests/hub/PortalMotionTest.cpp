// How the main window's parts come and go, for every combination of
// animations on or off and reduced motion: the old page fades out under the
// new one that rises into place, the dialog and sheets scale and fade both
// ways, a toast comes up from below and sinks back. Whatever leaves is gone
// at the end, and clicks reach the page as soon as an overlay closes.
#include "hub/window/Motion.h"
#include "hub/window/PortalToastCenter.h"
#include "hub/window/PortalTransition.h"
#include "hub/window/PortalView.h"
#include "ui/animation/MotionEffect.h"
#include "ui/animation/MotionGhost.h"
#include "ui/controls/PortalToast.h"
#include "ui/environment/PortalEnvironment.h"
#include "ui/surfaces/PortalBackdrop.h"

#include "HubFixture.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

constexpr MotionFrame shown{};
constexpr MotionFrame faded{.opacity = 0, .scale = 1, .offsetY = 0};

struct MotionCase {
    const char* name;
    bool animate;
    bool reduceMotion;
    // Where the parts start when they enter (and end when they leave);
    // unused when nothing animates.
    MotionFrame pageEnters;
    MotionFrame overlay;
    MotionFrame toast;
    // How long the old page takes to fade.
    std::chrono::milliseconds pageLeaves;
};

const MotionCase cases[] = {
    {"Moving", true, false, {.opacity = 0, .scale = 1, .offsetY = 4}, {.opacity = 0, .scale = 0.98, .offsetY = 0},
     {.opacity = 0, .scale = 1, .offsetY = 6}, 120ms},
    {"ReducedMotion", true, true, faded, faded, faded, 150ms},
    {"Still", false, false, faded, faded, faded, 0ms},
    {"StillWithReducedMotion", false, true, faded, faded, faded, 0ms},
};

std::string caseName(const testing::TestParamInfo<MotionCase>& info)
{
    return info.param.name;
}

// A shown main window on the virtual clock, in the case's motion settings.
struct Window {
    HubFixture fixture{3};
    PortalView view;

    explicit Window(const MotionCase& motion)
        : view(fixture.context(), nullptr, motion.animate, 0.0)
    {
        PortalEnvironment environment = PortalEnvironment::of(&view);
        environment.reduceMotion = motion.reduceMotion;
        PortalEnvironment::set(&view, environment);
        view.resize(1040, 720);
        view.show();
    }

    // Past the end of every transition, and the widgets that left are deleted.
    void settle()
    {
        fixture.clock.advance(400ms);
        // A sheet's surface is deleted once its content is: a second round.
        for (int round = 0; round < 3; ++round)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Where a click in the middle of the page area lands.
    bool clickReachesPage() const
    {
        const QPoint middle = view.pageArea()->geometry().center();
        QWidget* hit = view.childAt(middle);
        return hit && (hit == view.pageArea() || view.pageArea()->isAncestorOf(hit));
    }
};

MotionEffect* entranceOf(const QWidget* widget)
{
    return qobject_cast<MotionEffect*>(widget->graphicsEffect());
}

QList<MotionGhost*> ghostsIn(const QWidget* parent)
{
    return parent->findChildren<MotionGhost*>(Qt::FindDirectChildrenOnly);
}

class PortalMotionTest : public testing::TestWithParam<MotionCase> { };

}

TEST_P(PortalMotionTest, TransitionsNameTheirAnimationAndHiddenLook)
{
    const MotionCase& motion = GetParam();
    struct Row {
        const char* part;
        PortalTransition transition;
        Portal::Animation animation;
        MotionFrame hidden;
    };
    const Row rows[] = {
        {"page entering", PortalTransition::pageEntering(motion.animate, motion.reduceMotion),
         Portal::Animation::page(), motion.pageEnters},
        {"page leaving", PortalTransition::pageLeaving(motion.animate, motion.reduceMotion), Motion::micro(), faded},
        {"overlay", PortalTransition::overlay(motion.animate, motion.reduceMotion), Portal::Animation::dialog(),
         motion.overlay},
        {"scrim", PortalTransition::scrim(motion.animate, motion.reduceMotion), Portal::Animation::dialog(), faded},
        {"toast", PortalTransition::toast(motion.animate, motion.reduceMotion), Portal::Animation::hover(),
         motion.toast},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.part);
        if (!motion.animate) {
            EXPECT_FALSE(row.transition.animation);
            continue;
        }
        ASSERT_TRUE(row.transition.animation);
        EXPECT_EQ(*row.transition.animation,
                  motion.reduceMotion ? Portal::Animation::reducedMotion() : row.animation);
        EXPECT_EQ(row.transition.hidden, row.hidden);
    }
}

TEST_P(PortalMotionTest, TheOldPageFadesOutUnderTheNewOneAndIsGone)
{
    const MotionCase& motion = GetParam();
    Window window(motion);
    EXPECT_FALSE(entranceOf(window.view.pageArea()->widget())) << "the first page is simply there";
    QWidget* viewport = window.view.pageArea()->viewport();
    QPointer<QWidget> oldPage = window.view.currentPage();

    window.fixture.ui.showPage(HubPage::history);
    EXPECT_FALSE(oldPage) << "the old page itself goes at once";
    QWidget* column = window.view.pageArea()->widget();
    const QList<MotionGhost*> ghosts = ghostsIn(viewport);
    if (!motion.animate) {
        EXPECT_FALSE(entranceOf(column));
        EXPECT_TRUE(ghosts.isEmpty());
        EXPECT_TRUE(window.clickReachesPage());
        return;
    }
    ASSERT_TRUE(entranceOf(column));
    EXPECT_EQ(entranceOf(column)->frame(), motion.pageEnters);
    ASSERT_EQ(ghosts.size(), 1);
    QPointer<MotionGhost> ghost = ghosts.first();
    EXPECT_EQ(ghost->frame(), shown);
    EXPECT_LT(viewport->children().indexOf(ghost), viewport->children().indexOf(column))
        << "the picture of the old page lies under the new page";
    EXPECT_TRUE(window.clickReachesPage()) << "the fading picture takes no clicks";

    window.fixture.clock.advance(motion.pageLeaves + ClockTween::frameInterval);
    ASSERT_TRUE(ghost);
    EXPECT_EQ(ghost->frame(), faded);
    EXPECT_TRUE(ghost->isHidden());
    window.settle();
    EXPECT_FALSE(ghost);
    EXPECT_FALSE(entranceOf(column)) << "the new page draws directly once in place";
}

TEST_P(PortalMotionTest, OverlaysScaleAndFadeBothWaysAndLeaveNothingBehind)
{
    const MotionCase& motion = GetParam();
    Window window(motion);
    window.fixture.ui.openSettings(SettingsSection::general);
    QPointer<QWidget> dialog = window.view.findChild<QWidget*>(u"settings-dialog"_s);
    ASSERT_TRUE(dialog);
    if (motion.animate) {
        ASSERT_TRUE(entranceOf(dialog));
        EXPECT_EQ(entranceOf(dialog)->frame(), motion.overlay);
    } else {
        EXPECT_FALSE(entranceOf(dialog));
    }
    window.settle();
    EXPECT_FALSE(entranceOf(dialog));
    EXPECT_FALSE(window.clickReachesPage()) << "the scrim takes clicks while the page is covered";

    // A sheet over the dialog comes and goes the same way.
    window.view.modal().presentSheet(u"motion-sheet"_s, new QLabel(u"A sheet"_s));
    QPointer<QWidget> sheet = window.view.findChild<QWidget*>(u"portal-sheet"_s);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(entranceOf(sheet) ? entranceOf(sheet)->frame() : shown, motion.animate ? motion.overlay : shown);
    window.settle();
    window.view.modal().dismissSheet(u"motion-sheet"_s);
    EXPECT_TRUE(sheet->isHidden());
    EXPECT_EQ(ghostsIn(window.view.modalHost()).size(), motion.animate ? 1 : 0);
    window.settle();
    EXPECT_FALSE(sheet);

    window.view.modal().requestCloseTop(PortalCloseReason::escape);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isHidden()) << "the closed dialog is out of the way at once";
    EXPECT_TRUE(window.clickReachesPage()) << "the page takes clicks while the scrim fades out";
    EXPECT_TRUE(window.view.pageArea()->isEnabled());
    const QList<MotionGhost*> ghosts = ghostsIn(window.view.modalHost());
    ASSERT_EQ(ghosts.size(), motion.animate ? 1 : 0);
    if (motion.animate) {
        QPointer<MotionGhost> ghost = ghosts.first();
        EXPECT_EQ(ghost->frame(), shown);
        window.fixture.clock.advance(Portal::Animation::dialog().duration + ClockTween::frameInterval);
        ASSERT_TRUE(ghost);
        EXPECT_EQ(ghost->frame(), motion.overlay);
    }
    window.settle();
    EXPECT_FALSE(dialog);
    EXPECT_TRUE(window.view.modalHost()->isHidden());
    EXPECT_TRUE(ghostsIn(window.view.modalHost()).isEmpty());
    EXPECT_TRUE(window.clickReachesPage());
}

TEST_P(PortalMotionTest, AToastComesUpAndSinksBack)
{
    const MotionCase& motion = GetParam();
    Window window(motion);
    window.view.toasts().show(PortalToastMessage(u"Copied"_s, {}, std::nullopt, true, {}), true);
    QPointer<PortalToast> toast = window.view.toastView();
    ASSERT_TRUE(toast);
    EXPECT_EQ(entranceOf(toast) ? entranceOf(toast)->frame() : shown, motion.animate ? motion.toast : shown);
    // Its fill and shadow lie beside it and come in with it.
    const auto backdrops = [&] {
        QList<PortalBackdrop*> found;
        for (QObject* child : window.view.children())
            if (auto* backdrop = dynamic_cast<PortalBackdrop*>(child); backdrop && backdrop->view() == toast)
                found.append(backdrop);
        return found;
    };
    ASSERT_FALSE(backdrops().isEmpty());
    for (PortalBackdrop* backdrop : backdrops())
        EXPECT_EQ(entranceOf(backdrop) ? entranceOf(backdrop)->frame() : shown, motion.animate ? motion.toast : shown);
    window.settle();
    EXPECT_FALSE(entranceOf(toast));
    for (PortalBackdrop* backdrop : backdrops())
        EXPECT_FALSE(entranceOf(backdrop));

    window.view.toasts().dismiss();
    EXPECT_FALSE(window.view.toastView());
    const QList<MotionGhost*> ghosts = ghostsIn(&window.view);
    ASSERT_EQ(ghosts.size(), motion.animate ? 1 : 0);
    if (motion.animate) {
        QPointer<MotionGhost> ghost = ghosts.first();
        EXPECT_EQ(ghost->frame(), shown);
        EXPECT_GE(ghost->height(), toast->height() + int(motion.toast.offsetY)) << "room to sink without being cut";
        EXPECT_TRUE(backdrops().isEmpty() || backdrops().first()->isHidden()) << "the picture holds the fill and shadow";
        window.fixture.clock.advance(Portal::Animation::hover().duration + ClockTween::frameInterval);
        ASSERT_TRUE(ghost);
        EXPECT_EQ(ghost->frame(), motion.toast);
    }
    window.settle();
    EXPECT_FALSE(toast);
    EXPECT_TRUE(ghostsIn(&window.view).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Motion, PortalMotionTest, testing::ValuesIn(cases), caseName);
