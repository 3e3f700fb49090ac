#include "onboarding/OnboardingSession.h"

#include "core/shared/SharedSlot.h"
#include "trigger/HotkeyEvent.h"

#include <QCoreApplication>

namespace {
SharedSlot<OnboardingSession>& slot()
{
    static SharedSlot<OnboardingSession> instance;
    return instance;
}
}

OnboardingSession& OnboardingSession::shared()
{
    SharedInstances::registerReset(&OnboardingSession::resetForTests);
    return slot().get([] {
        auto session = std::make_shared<OnboardingSession>();
        if (QCoreApplication* app = QCoreApplication::instance())
            session->moveToThread(app->thread());
        return session;
    });
}

void OnboardingSession::resetForTests()
{
    const auto dropped = slot().take();
}

void OnboardingSession::begin()
{
    end();
    m_isActive = true;
    emit changed();
}

void OnboardingSession::end()
{
    m_practicing = false;
    setChecking(false, std::nullopt);
    m_verifiedShortcut.reset();
    m_isActive = false;
    emit changed();
}

void OnboardingSession::suspend()
{
    m_practicing = false;
    setChecking(false, std::nullopt);
    m_isActive = false;
    emit changed();
}

void OnboardingSession::resume()
{
    m_isActive = true;
    emit changed();
}

void OnboardingSession::pausePractice()
{
    m_practicing = false;
    setChecking(false, std::nullopt);
    emit changed();
}

void OnboardingSession::invalidateShortcut()
{
    m_verifiedShortcut.reset();
    m_shortcutIsDown = false;
    ++m_generation;
    emit changed();
}

void OnboardingSession::beginShortcutCheck(const TriggerKey& key)
{
    if (!m_isActive)
        return;
    m_practicing = false;
    setChecking(true, key);
    if (m_verifiedShortcut != key)
        m_verifiedShortcut.reset();
    emit changed();
}

void OnboardingSession::beginPractice()
{
    if (!m_isActive || !m_verifiedShortcut)
        return;
    setChecking(false, std::nullopt);
    m_practicing = true;
    emit changed();
}

bool OnboardingSession::handleHotkey(const HotkeyEvent& event)
{
    // An interrupted key stream spoils a half-done press whatever the state,
    // and the controller hears of it too.
    if (event.kind() == HotkeyEvent::Kind::monitorInterrupted) {
        invalidateShortcut();
        return false;
    }
    if (!m_isActive || m_practicing)
        return false;
    switch (event.kind()) {
    case HotkeyEvent::Kind::triggerDown:
        setShortcutIsDown(m_isCheckingShortcut && m_checkingKey == event.trigger());
        return true;
    case HotkeyEvent::Kind::triggerUp:
        if (m_isCheckingShortcut && m_checkingKey == event.trigger() && m_shortcutIsDown) {
            m_shortcutIsDown = false;
            m_verifiedShortcut = event.trigger();
            emit changed();
        }
        return true;
    case HotkeyEvent::Kind::otherKeyDown:
    case HotkeyEvent::Kind::escape:
    case HotkeyEvent::Kind::pasteLast:
    case HotkeyEvent::Kind::monitorInterrupted:
        break;
    }
    // A chord or Escape in the middle of a press spoils that press.
    setShortcutIsDown(false);
    return false;
}

void OnboardingSession::setShortcutIsDown(bool down)
{
    m_shortcutIsDown = down;
    emit changed();
}

void OnboardingSession::setChecking(bool checking, std::optional<TriggerKey> key)
{
    m_isCheckingShortcut = checking;
    m_checkingKey = std::move(key);
    m_shortcutIsDown = false;
}
