#include "app/menus/StatusMenu.h"

#include "app/menus/PortalMenus.h"
#include "core/time/Clock.h"
#include "product/L10n.h"

#include <QTimer>

using Phase = DictationController::Phase;

StatusMenu::StatusMenu(Inputs inputs, Effects effects, Clock& clock, QObject* parent)
    : QObject(parent)
    , m_inputs(std::move(inputs))
    , m_effects(std::move(effects))
    , m_clock(clock)
{
}

QString StatusMenu::statusTitle() const
{
    const auto readiness = DictationReadinesses::evaluate(
        m_inputs.completedSetup(), m_inputs.accessibilityGranted() && m_inputs.microphoneAuthorized(),
        m_inputs.hotkeyRunning(), m_inputs.connectionReady());
    return StatusMenuModel::statusTitle(m_inputs.phase(), m_inputs.handsFree(), readiness, m_inputs.triggerShortName());
}

StatusState StatusMenu::state() const
{
    StatusState state;
    state.statusTitle = L10n::show(statusTitle());
    state.hotkeyRunning = m_inputs.hotkeyRunning();
    state.accessibilityGranted = state.hotkeyRunning || m_inputs.accessibilityGranted();
    state.phase = m_inputs.phase();
    state.recoveryAvailable = m_inputs.recoveryAvailable();
    state.translationLanguageNative = m_inputs.translationLanguageNative();
    state.updateReady = m_inputs.updateReady();
    state.hasDrafts = m_inputs.hasDrafts();
    state.meetingDetailsAvailable = m_inputs.meetingDetailsAvailable();
    return state;
}

QList<MenuEntry> StatusMenu::entries() const
{
    return PortalMenus::statusItems(state());
}

StatusMenuModel::Validation StatusMenu::validate(MenuAction action) const
{
    return StatusMenuModel::validate(action, m_inputs.phase(), m_inputs.updateReady(), m_inputs.updatesConfigured());
}

void StatusMenu::setOpen(bool open)
{
    m_open = open;
    run(m_effects.refreshUpdateInteraction);
}

void StatusMenu::run(const std::function<void()>& effect) const
{
    if (effect)
        effect();
}

void StatusMenu::later(std::function<void()> work)
{
    m_clock.schedule(actionDelay, [alive = m_lifetime.watch(), work = std::move(work)] {
        if (alive.alive())
            work();
    });
}

void StatusMenu::perform(MenuAction action)
{
    switch (action) {
    case MenuAction::toggleDictation:
        later([this] {
            const Phase phase = m_inputs.phase();
            if (phase == Phase::recording)
                run(m_effects.finishDictation);
            else if (phase == Phase::idle)
                run(m_effects.tapTrigger);
        });
        return;
    case MenuAction::startTranslation:
        later([this] { run(m_effects.startTranslation); });
        return;
    case MenuAction::cancelDictation:
        run(m_effects.cancelDictation);
        return;
    case MenuAction::recordMeetingTranscript:
        later([this] { run(m_effects.recordMeetingTranscript); });
        return;
    case MenuAction::showMeetingDetails:
        later([this] { run(m_effects.showMeetingDetails); });
        return;
    case MenuAction::openMeetingRecordings:
        run(m_effects.openMeetingRecordings);
        return;
    case MenuAction::checkForUpdates:
        QTimer::singleShot(0, this, [this] { checkForUpdates(); });
        return;
    case MenuAction::openHome:
        run(m_effects.openHome);
        return;
    case MenuAction::openSettings:
        run(m_effects.openSettings);
        return;
    case MenuAction::openHistory:
        run(m_effects.openHistory);
        return;
    case MenuAction::fixPermissions:
        run(m_effects.fixPermissions);
        return;
    case MenuAction::showHomePage:
    case MenuAction::showHistoryPage:
    case MenuAction::showDictionaryPage:
        if (m_effects.showHubPage)
            m_effects.showHubPage(action == MenuAction::showHomePage          ? HubPage::home
                                      : action == MenuAction::showHistoryPage ? HubPage::history
                                                                              : HubPage::dictionary);
        return;
    case MenuAction::quit:
        run(m_effects.quit);
        return;
    }
}

// An update never restarts over an unsaved edit: the edit is brought
// forward, and a restart (or a check while a sheet is up) is refused with an
// alert that says the edit is kept.
void StatusMenu::checkForUpdates()
{
    const bool drafts = m_inputs.hasDrafts();
    const bool sheet = m_inputs.hasSheet();
    if (drafts || sheet) {
        run(m_effects.bringEditsForward);
        if (m_inputs.updateReady() || sheet) {
            run(m_effects.showFinishEditsAlert);
            return;
        }
    } else {
        run(m_effects.showAboutSection);
    }
    run(m_effects.refreshUpdateInteraction);
    if (m_inputs.updateReady())
        run(m_effects.restartToUpdate);
    else
        run(m_effects.checkForUpdates);
}
