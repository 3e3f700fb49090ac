// The real panel under the private desktop: it must never take the focus
// from the field the user dictates into, sit at the bottom of the screen
// under the pointer, above other windows, and come back when it is hidden.
#include "overlay/panel/OverlayPanel.h"
#include "overlay/commands/OverlaySelfTest.h"
#include "overlay/commands/ResultPreviewCommand.h"
#include "overlay/model/OverlayModel.h"
#include "overlay/panel/OverlayPresenter.h"
#include "overlay/views/CircleButton.h"
#include "overlay/views/PillButton.h"
#include "platform/Workspace.h"
#include "support/EventLoopPump.h"
#include "support/TextFieldTargetProcess.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

struct OverlayPanelOnDesktop : ::testing::Test {
    std::unique_ptr<TextFieldTargetProcess> target;

    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("VORLENTIC_TEST_DISPLAY")) {
            if (qEnvironmentVariable("VORLENTIC_TEST_DESKTOP") == u"1"_s)
                FAIL() << "scripts/test started no private display";
            GTEST_SKIP() << "needs the private desktop scripts/test starts";
        }
        target = std::make_unique<TextFieldTargetProcess>();
        QString failure;
        ASSERT_TRUE(target->start(QStringLiteral(VORLENTIC_TEXT_FIELD_TARGET), &failure)) << failure.toStdString();
        ASSERT_TRUE(frontIsTarget(10s)) << "the test application never came to the front";
    }

    bool frontIsTarget(std::chrono::milliseconds limit = 2s)
    {
        return pumpUntil(
            [&] {
                const auto front = Workspace::shared().frontmostApplication();
                return front && front->processIdentifier == target->pid();
            },
            limit);
    }
};

// The window manager's record of the window's desktop (0xFFFFFFFF: all of them).
std::optional<unsigned long> desktopOf(unsigned long window)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return std::nullopt;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::optional<unsigned long> value;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_DESKTOP", False), 0, 1, False, XA_CARDINAL,
                           &type, &format, &count, &after, &data)
            == Success
        && data && count == 1)
        value = *reinterpret_cast<unsigned long*>(data) & 0xFFFFFFFFUL; // Xlib widens 32-bit items to long
    if (data)
        XFree(data);
    XCloseDisplay(display);
    return value;
}

}

TEST_F(OverlayPanelOnDesktop, ShowingAndMorphingNeverTakesTheFocus)
{
    OverlayModel model;
    OverlayPanel panel(model);
    model.setState(OverlayState::listening());
    panel.present();
    ASSERT_TRUE(pumpUntil([&] { return panel.isVisible() && panel.targetFrame().has_value(); }));
    // Morphs start once the shown window has been committed by a pass.
    ASSERT_TRUE(pumpUntil([&] { return panel.isVisibleCommitted(); }));
    model.setTranslating(true);
    model.setStatusDetail(u"Will type into Mail when you return"_s);
    ASSERT_TRUE(pumpUntil([&] { return panel.isMorphing(); }));
    ASSERT_TRUE(pumpUntil([&] { return !panel.isMorphing(); }));
    model.setState(OverlayState::error(u"Recording saved"_s, u"Something went wrong."_s));
    ASSERT_TRUE(pumpUntil([&] {
        return !panel.isMorphing() && panel.chromeStyle()
            && panel.chromeStyle()->kind == OverlayChromeStyle::Kind::errorCard;
    }));
    EXPECT_TRUE(frontIsTarget()) << "the overlay took the focus";
    EXPECT_TRUE(pumpUntil([&] { return desktopOf(panel.winId()) == 0xFFFFFFFFUL; }, 3s)) << "not on every desktop";
    EXPECT_FALSE(panel.isActiveWindow());
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
}

TEST_F(OverlayPanelOnDesktop, SitsAtTheBottomOfTheScreenUnderThePointerAndComesBackWhenHidden)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    QCursor::setPos(screen->geometry().center());
    OverlayModel model;
    OverlayPanel panel(model);
    model.setState(OverlayState::listening());
    panel.present();
    ASSERT_TRUE(pumpUntil([&] { return panel.isVisible(); }));
    EXPECT_EQ(panel.anchorScreen(), screen);
    const QRect visible = screen->availableGeometry();
    ASSERT_TRUE(panel.targetFrame().has_value());
    const QRect frame = *panel.targetFrame();
    EXPECT_EQ(frame.y() + frame.height(), visible.y() + visible.height() - 12);
    EXPECT_NEAR(frame.center().x(), visible.center().x(), 1);

    panel.hide(); // as if the desktop had dropped the window
    EXPECT_TRUE(pumpUntil([&] { return panel.isVisible(); }, 5s)) << "the watchdog did not bring the bar back";
    EXPECT_TRUE(frontIsTarget());
}

TEST_F(OverlayPanelOnDesktop, APanelOffTheDesktopGetsANewWindow)
{
    OverlayModel model;
    model.setState(OverlayState::listening());
    bool onDesktop = false;
    OverlayPresenter presenter(model, [&onDesktop](OverlayPanel&) { return onDesktop; });
    OverlayPanel* first = &presenter.panel();
    presenter.present();
    EXPECT_NE(&presenter.panel(), first);
    EXPECT_EQ(presenter.replacements(), 1);
    EXPECT_TRUE(pumpUntil([&] { return presenter.panel().isVisible(); }));
    // The new window was never seen on the desktop either: no second replacement.
    presenter.present();
    EXPECT_EQ(presenter.replacements(), 1);
}

TEST_F(OverlayPanelOnDesktop, TheSelfCheckCommandPasses)
{
    EXPECT_TRUE(OverlaySelfTest::run({}));
    EXPECT_TRUE(frontIsTarget());
}

TEST_F(OverlayPanelOnDesktop, ResultPreviewCopiesEverythingAndPutsTheClipboardBack)
{
    QGuiApplication::clipboard()->setText(u"what the user had copied"_s);
    ASSERT_TRUE(pumpUntil([] { return QGuiApplication::clipboard()->text() == u"what the user had copied"_s; }));
    QString copiedText;
    // Clicks Copy once the card is up, then the close button.
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* copy = window->isVisible() ? window->findChild<PillButton*>(u"result-preview-copy"_s) : nullptr;
            if (!copy || !copy->isVisible())
                continue;
            if (copiedText.isEmpty()) {
                copy->click();
                copiedText = QGuiApplication::clipboard()->text();
            } else if (auto* close = window->findChild<CircleButton*>(u"close"_s)) {
                close->click();
            }
        }
    });
    driver.start(200);
    EXPECT_TRUE(ResultPreviewCommand::run({}));
    EXPECT_EQ(copiedText, ResultPreviewCommand::fixtureText());
    EXPECT_TRUE(pumpUntil([] { return QGuiApplication::clipboard()->text() == u"what the user had copied"_s; }));
}
