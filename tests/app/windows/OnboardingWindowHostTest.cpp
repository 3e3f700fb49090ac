// How the shell opens the setup walkthrough's window: refused with the alert
// while a dictation runs, otherwise made once and brought back with its
// content; closing it or routing away suspends the walkthrough; finishing
// hides it and shows the main window's home page.
#include "app/windows/OnboardingWindowHost.h"
#include "app/windows/OnboardingWindow.h"
#include "onboarding/OnboardingSession.h"

#include "support/EventLoopPump.h"

#include <QLabel>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct Shell {
    bool running = false;
    QStringList calls;
    std::function<void()> finish;
    int made = 0;
    std::unique_ptr<OnboardingWindowHost> host;

    explicit Shell(bool hasWalkthrough = true)
    {
        OnboardingSession::resetForTests();
        OnboardingWindowHost::Links links;
        links.dictationRunning = [this] { return running; };
        links.stopMicTest = [this] { calls << u"stopMicTest"_s; };
        links.hideMainWindow = [this] { calls << u"hideMain"_s; };
        if (hasWalkthrough)
            links.makeContent = [this](std::function<void()> done) -> QWidget* {
                ++made;
                finish = std::move(done);
                return new QLabel(u"walkthrough"_s);
            };
        links.showSetupInstead = [this] { calls << u"setup"_s; };
        links.showHome = [this] { calls << u"home"_s; };
        links.alert = [this](const QString& title, const QString&) { calls << u"alert: "_s + title; };
        links.resumeOnboarding = [this] { calls << u"resume"_s; };
        links.refreshUpdateInteraction = [this] { calls << u"refresh"_s; };
        host = std::make_unique<OnboardingWindowHost>(std::move(links), OnboardingSession::shared());
    }
    QStringList take() { return std::exchange(calls, {}); }
};

}

TEST(OnboardingWindowHostTest, ShowsOnceKeepsItsContentAndRefusesDuringADictation)
{
    Shell shell;
    shell.running = true;
    shell.host->show();
    EXPECT_EQ(shell.take(), QStringList{u"alert: Finish this dictation first"_s});
    EXPECT_FALSE(shell.host->window()) << "both windows stay as they were";

    shell.running = false;
    shell.host->show();
    EXPECT_EQ(shell.take(), (QStringList{u"stopMicTest"_s, u"hideMain"_s, u"resume"_s, u"refresh"_s}));
    OnboardingWindow* window = shell.host->window();
    ASSERT_TRUE(window);
    EXPECT_TRUE(shell.host->isShown());
    EXPECT_EQ(window->windowTitle(), u"Welcome to Talvenora Quive"_s);
    EXPECT_EQ(window->width(), 920);
    EXPECT_EQ(window->minimumSize(), QSize(720, 600));

    window->hide();
    shell.host->show();
    EXPECT_EQ(shell.host->window(), window);
    EXPECT_EQ(shell.made, 1) << "an existing window keeps its content";
}

TEST(OnboardingWindowHostTest, ClosingOrRoutingAwaySuspendsAndFinishingGoesHome)
{
    Shell shell;
    OnboardingSession& session = OnboardingSession::shared();
    shell.host->show();
    session.begin();
    ASSERT_TRUE(session.isActive());
    shell.take();

    shell.host->window()->close();
    EXPECT_FALSE(session.isActive());
    EXPECT_FALSE(shell.host->isShown());
    EXPECT_EQ(shell.take(), QStringList{u"stopMicTest"_s});
    // The update driver hears of it once the close has finished.
    ASSERT_TRUE(pumpUntil([&] { return shell.calls.contains(u"refresh"_s); }));
    shell.take();

    shell.host->show();
    session.resume();
    shell.host->endActivity();
    EXPECT_FALSE(session.isActive());
    EXPECT_FALSE(shell.host->isShown());

    shell.host->show();
    shell.take();
    shell.finish();
    EXPECT_FALSE(shell.host->isShown());
    EXPECT_EQ(shell.take(), QStringList{u"home"_s});
}

TEST(OnboardingWindowHostTest, WithoutAWalkthroughViewTheSetupChecklistOpens)
{
    Shell shell(false);
    shell.host->show();
    EXPECT_FALSE(shell.host->window());
    EXPECT_EQ(shell.take(), (QStringList{u"stopMicTest"_s, u"hideMain"_s, u"setup"_s}));
}

TEST(OnboardingWindowHostTest, HeightFitsTheScreen)
{
    struct Case {
        std::optional<int> available;
        int height;
    };
    for (const Case& test : {Case{std::nullopt, 720}, Case{1000, 720}, Case{700, 676}, Case{744, 720}})
        EXPECT_EQ(OnboardingWindow::heightFor(test.available), test.height) << test.available.value_or(-1);
}
