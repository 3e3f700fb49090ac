// The main window on the private desktop: it opens, moves between pages with
// the keyboard, asks before closing a sheet that holds an unsaved draft, and
// opens again at the frame it was closed at.
#include "hub/pages/history/HistoryPortalPage.h"
#include "hub/pages/home/HomePortalPage.h"
#include "hub/window/HubMainWindow.h"
#include "hub/window/PortalModalStack.h"
#include "hub/window/PortalView.h"

#include "core/store/InMemoryDefaults.h"
#include "support/EventLoopPump.h"

#include "HubFixture.h"

#include <QMessageBox>
#include <gtest/gtest.h>

#include "HubDesktopTest.h"

using namespace Qt::StringLiterals;

namespace {

using HubMainWindowDesktop = HubDesktopTest;

}

TEST_F(HubMainWindowDesktop, OpensMovesAsksAndReopensAtItsFrame)
{
    HubFixture fixture(40);
    auto frames = std::make_shared<InMemoryDefaults>();
    PortalModalStack modal;
    auto window = std::make_unique<HubMainWindow>(fixture.context(), &modal, frames);
    window->present();
    ASSERT_TRUE(pumpUntil([&] { return window->isActiveWindow(); })) << "the window never became active";
    EXPECT_TRUE(qobject_cast<HomePortalPage*>(window->view().currentPage()));
    EXPECT_GE(window->width(), 720);

    chord({XK_Control_L, XK_2});
    ASSERT_TRUE(pumpUntil([&] { return qobject_cast<HistoryPortalPage*>(window->view().currentPage()) != nullptr; }));
    chord({XK_Control_L, XK_1});
    ASSERT_TRUE(pumpUntil([&] { return qobject_cast<HomePortalPage*>(window->view().currentPage()) != nullptr; }));

    // A sheet whose editor holds an unfinished edit: Escape asks instead of closing.
    bool draft = true;
    modal.hasDrafts = [&] { return draft; };
    modal.presentSheet(u"word-sheet"_s, new QWidget);
    window->view().setFocus();
    chord({XK_Escape});
    ASSERT_TRUE(pumpUntil([&] { return window->view().alertBox() != nullptr; })) << "no alert was raised";
    EXPECT_EQ(window->view().alertBox()->text(), u"Finish your edits first"_s);
    EXPECT_TRUE(modal.isPresenting(u"word-sheet"_s));
    window->view().alertBox()->accept();
    ASSERT_TRUE(pumpUntil([&] { return !modal.alert(); }));
    draft = false;
    modal.dismissSheet(u"word-sheet"_s);

    const QRect moved(140, 90, 900, 640);
    window->setGeometry(moved);
    ASSERT_TRUE(pumpUntil([&] { return window->geometry().size() == moved.size(); }));
    const QRect closedAt = window->geometry();
    window->close();
    EXPECT_FALSE(window->isVisible());
    window.reset();

    HubMainWindow reopened(fixture.context(), &modal, frames);
    EXPECT_EQ(reopened.geometry(), closedAt);
    reopened.present();
    ASSERT_TRUE(pumpUntil([&] { return reopened.isVisible(); }));
}
