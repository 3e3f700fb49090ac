#include "app/windows/OnboardingWindowHost.h"

#include "app/windows/OnboardingWindow.h"
#include "core/queue/MainQueue.h"
#include "onboarding/OnboardingSession.h"
#include "product/L10n.h"

OnboardingWindowHost::OnboardingWindowHost(Links links, OnboardingSession& session, QObject* parent)
    : QObject(parent)
    , m_links(std::move(links))
    , m_session(session)
{
}

OnboardingWindowHost::~OnboardingWindowHost() = default;

bool OnboardingWindowHost::isShown() const
{
    return m_window && (m_window->isVisible() || m_window->isMinimized());
}

void OnboardingWindowHost::show()
{
    if (m_links.dictationRunning()) {
        // Setup would take the trigger key from the running dictation.
        m_links.alert(L10n::show(busyTitle), L10n::show(busyText));
        return;
    }
    m_links.stopMicTest();
    m_links.hideMainWindow();
    if (!m_window) {
        if (!m_links.makeContent) {
            m_links.showSetupInstead();
            return;
        }
        QWidget* content = m_links.makeContent([this] { finish(); });
        m_window = std::make_unique<OnboardingWindow>(content);
        connect(m_window.get(), &OnboardingWindow::closed, this, [this] { windowClosed(true); });
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    m_links.resumeOnboarding();
    m_links.refreshUpdateInteraction();
}

void OnboardingWindowHost::endActivity()
{
    m_session.suspend();
    m_links.stopMicTest();
    if (m_window)
        m_window->hide();
}

void OnboardingWindowHost::windowClosed(bool onboarding)
{
    if (onboarding)
        m_session.suspend();
    m_links.stopMicTest();
    // After the close has finished, so the window no longer counts as shown.
    QPointer<OnboardingWindowHost> self(this);
    MainQueue::async([self] {
        if (self)
            self->m_links.refreshUpdateInteraction();
    });
}

void OnboardingWindowHost::finish()
{
    if (m_window)
        m_window->hide();
    m_links.showHome();
}
