// Before a meeting: the setup window, the sign-in window and what Start does.
#include "meeting/coordinator/MeetingPrototypeCoordinator.h"

#include "account/TalvenoraAccount.h"
#include "controller/DictationController.h"
#include "meeting/setup/MeetingSetupChoices.h"
#include "meeting/windows/MeetingRecordingSetupView.h"
#include "meeting/windows/MeetingSignInView.h"
#include "meeting/windows/MeetingWindow.h"
#include "platform/Workspace.h"
#include "product/L10n.h"
#include "product/Settings.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

void MeetingPrototypeCoordinator::beginFromMenu()
{
    if (m_controller.phase() == DictationController::Phase::idle && !isRunning())
        showSetup(std::nullopt);
}

void MeetingPrototypeCoordinator::showSetup(const std::optional<QString>& error)
{
    if (isRunning())
        return;
    Workspace& workspace = *m_services.workspace;
    auto offered = std::make_shared<MeetingSetupChoices::Candidates>(MeetingSetupChoices::gather(
        workspace.runningApplications(), workspace.frontmostApplication(), qint32(QCoreApplication::applicationPid())));
    MeetingRecordingSetupView::Options options;
    for (const RunningApplication& app : offered->apps)
        options.apps.push_back({.id = MeetingSetupChoices::sourceID(app), .name = MeetingSetupChoices::sourceName(app)});
    if (offered->current)
        options.currentApp = options.apps.at(*offered->current);
    const QString account = m_services.currentAccount();
    options.account = account;
    options.requiresSignIn = m_settings.usesTalvenoraAccount();
    options.tripleTapEnabled = m_settings.tripleTapMeeting();
    options.tripleTapAvailable = MeetingSetupChoices::tripleTapAvailable(
        m_settings.triggerKey(), m_settings.doubleTapTranslates(), m_settings.tapTogglesHandsFree());
    options.error = error;
    const std::weak_ptr<MeetingPrototypeCoordinator*> weak = m_self;
    options.onCancel = [weak] {
        if (const auto self = weak.lock())
            (*self)->closeControlWindow();
    };
    options.onSignIn = [weak] {
        if (const auto self = weak.lock())
            (*self)->showMeetingSignIn();
    };
    options.onStart = [weak, account, offered](const MeetingAudioSource& source, bool tripleTap, bool speakerLabels) {
        if (const auto self = weak.lock())
            (*self)->setupStart(source, tripleTap, speakerLabels, account, offered->apps);
    };
    auto* view = new MeetingRecordingSetupView(std::move(options), m_services.speakerReady, *m_services.clock);
    closeControlWindow();
    MeetingWindow* window = makeWindow(view, L10n::show(u"Record a meeting"_s), QSize(520, 460));
    m_controlWindow = window;
    m_services.presentWindow(window, true);
}

void MeetingPrototypeCoordinator::setupStart(const MeetingAudioSource& source, bool tripleTap, bool speakerLabels,
                                             const QString& account, const std::vector<RunningApplication>& offered)
{
    const MeetingSetupChoices::StartFacts facts{
        .controllerBusy = m_controller.isBusy(),
        .meetingRunning = isRunning(),
        .usesAccount = m_settings.usesTalvenoraAccount(),
        .capturedAccount = account,
        .currentAccount = m_services.currentAccount(),
        .chosenSourceID = source.app() ? std::optional(source.app()->id) : std::nullopt,
    };
    std::optional<RunningApplication> chosen;
    switch (MeetingSetupChoices::decideStart(facts, {.apps = offered, .current = std::nullopt}, *m_services.workspace,
                                             &chosen)) {
    case MeetingSetupChoices::StartDecision::ignore:
        return;
    case MeetingSetupChoices::StartDecision::rebuild:
        showSetup(std::nullopt);
        return;
    case MeetingSetupChoices::StartDecision::applicationGone:
        showSetup(L10n::show(MeetingSetupChoices::applicationGoneText));
        return;
    case MeetingSetupChoices::StartDecision::start:
        break;
    }
    m_chosenApplication = chosen;
    m_settings.setTripleTapMeeting(tripleTap);
    authorize(source, account, speakerLabels);
    closeControlWindow();
    m_controller.startMeetingTranscript();
}

void MeetingPrototypeCoordinator::showMeetingSignIn()
{
    const std::weak_ptr<MeetingPrototypeCoordinator*> weak = m_self;
    auto* view = new MeetingSignInView(
        m_services.connectionPanel ? m_services.connectionPanel() : nullptr,
        [weak] {
            if (const auto self = weak.lock())
                (*self)->showSetup(std::nullopt);
        },
        m_services.account ? m_services.account : m_watchesSharedAccount ? &TalvenoraAccount::shared() : nullptr);
    closeControlWindow();
    MeetingWindow* window = makeWindow(view, L10n::show(u"Talvenora account"_s), QSize(520, 260));
    m_controlWindow = window;
    m_services.presentWindow(window, true);
}
