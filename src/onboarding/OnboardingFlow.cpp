#include "onboarding/OnboardingFlow.h"

#include "core/EnumTable.h"
#include "core/time/LiveClock.h"
#include "onboarding/OnboardingSession.h"
#include "product/MicPreference.h"
#include "product/Settings.h"

using namespace Qt::StringLiterals;

namespace {
constexpr Clock::Duration refreshInterval = std::chrono::seconds(1);
}

OnboardingFlow::Options OnboardingFlow::optionsFromArguments(const QStringList& arguments)
{
    Options options;
    options.uiTesting = arguments.contains(u"--ui-test"_s);
    if (!options.uiTesting)
        return options;
    options.permissionsMissing = arguments.contains(u"--setup-permissions-missing"_s);
    const qsizetype at = arguments.indexOf(u"--setup-step"_s);
    if (at >= 0 && at + 1 < arguments.size())
        options.setupStep = OnboardingSteps::fromSetupOption(arguments[at + 1]);
    return options;
}

OnboardingFlow::OnboardingFlow(Settings& settings, OnboardingSession& session, Links links, Options options)
    : m_settings(settings)
    , m_session(session)
    , m_links(std::move(links))
    , m_options(options)
    , m_clock(options.clock ? *options.clock : LiveClock::shared())
    , m_micStatus(m_links.microphoneStatus())
    , m_axGranted(m_links.accessibilityGranted())
    , m_generation(session.shortcutInvalidationGeneration())
    , m_accountAdvance(options.clock)
{
    connect(&m_session, &OnboardingSession::changed, this, [this] {
        invalidatePracticeForShortcutChange();
        emit changed();
    });
    connect(&m_settings, &Settings::micPreferenceChanged, this, [this] { micPreferenceChanged(); });
    connect(&m_settings, &Settings::triggerKeyChanged, this, [this] { triggerKeyChanged(); });
}

OnboardingFlow::~OnboardingFlow()
{
    m_timer.cancel();
}

bool OnboardingFlow::shortcutVerified() const
{
    return m_session.verifiedShortcut() && *m_session.verifiedShortcut() == m_settings.triggerKey();
}

bool OnboardingFlow::canPractice() const
{
    return micAuthorised() && m_axGranted && m_attempt.microphone.heardAudio() && m_shortcutActive && shortcutVerified()
        && serviceReady();
}

bool OnboardingFlow::canFinish() const
{
    return dictationIdle()
        && m_attempt.canFinish(micAuthorised() && m_axGranted, m_shortcutActive && shortcutVerified());
}

bool OnboardingFlow::primaryEnabled() const
{
    switch (m_step) {
    case OnboardingStep::account:
        return serviceReady() && !m_links.accountChanging();
    case OnboardingStep::permissions:
        return micAuthorised() && m_axGranted;
    case OnboardingStep::microphone:
        return micAuthorised() && m_axGranted && m_attempt.microphone.heardAudio();
    case OnboardingStep::shortcut:
        return canPractice();
    case OnboardingStep::practice:
    case OnboardingStep::ready:
        return canFinish();
    }
    return false;
}

void OnboardingFlow::appear()
{
    m_shown = true;
    if (m_options.uiTesting && m_options.setupStep)
        setStep(*m_options.setupStep);
    resumeAttempt();
    m_timer.cancel();
    tick();
}

void OnboardingFlow::disappear()
{
    m_shown = false;
    m_timer.cancel();
    m_accountAdvance.cancel();
    m_links.stopMicTest();
    m_session.suspend();
    emit changed();
}

void OnboardingFlow::tick()
{
    // The first turn runs from `appear`, after `resumeAttempt` refreshed.
    if (m_timer.isValid()) {
        refreshStatus();
        updatePracticeSuccess();
    }
    m_timer = m_clock.schedule(refreshInterval, [this, watcher = m_guard.watch()] {
        if (watcher.alive() && m_shown)
            tick();
    });
}

void OnboardingFlow::resumeAttempt()
{
    m_session.resume();
    refreshStatus();
    if (m_options.uiTesting || m_step == OnboardingStep::account) {
        emit changed();
        return;
    }
    if (!micAuthorised() || !m_axGranted) {
        setStep(OnboardingStep::permissions);
    } else if (m_step > OnboardingStep::permissions && !m_attempt.microphone.heardAudio()) {
        setStep(OnboardingStep::microphone);
    } else if (m_step > OnboardingStep::microphone && !shortcutVerified()) {
        setStep(OnboardingStep::shortcut);
    }
    if (m_step == OnboardingStep::microphone && !m_attempt.microphone.heardAudio() && !m_links.micTesting())
        restartMicrophoneCheck();
    if (m_step == OnboardingStep::shortcut)
        m_session.beginShortcutCheck(m_settings.triggerKey());
    if (m_step == OnboardingStep::practice && canPractice()) {
        m_session.beginPractice();
        m_links.focusPracticeField();
    }
    emit changed();
}

void OnboardingFlow::refreshStatus()
{
    invalidatePracticeForShortcutChange();
    const bool wasAuthorised = micAuthorised();
    m_micStatus = m_links.microphoneStatus();
    m_axGranted = m_links.accessibilityGranted();
    m_shortcutActive = m_links.listenerRunning();
    if (m_options.uiTesting) {
        m_micStatus = m_options.permissionsMissing ? MicrophoneStatus::denied : MicrophoneStatus::authorised;
        m_axGranted = !m_options.permissionsMissing;
        m_shortcutActive = !m_options.permissionsMissing;
    }
    if (wasAuthorised && !micAuthorised()) {
        m_links.stopMicTest();
        m_attempt.microphone.reset();
    }
    const MicPreference preference = m_settings.micPreference();
    const std::optional<uint32_t> device = m_options.uiTesting ? std::nullopt : m_links.inputDevice(preference);
    const bool heardBefore = m_attempt.microphone.heardAudio();
    const OnboardingAttempt::Configuration configuration{
        .microphone = rawValue(preference),
        .inputDeviceID = device,
        .shortcut = m_settings.triggerKey().rawValue(),
        .microphoneAllowed = micAuthorised(),
        .accessibilityAllowed = m_axGranted,
    };
    if (m_attempt.refresh(configuration, m_shortcutActive))
        m_session.invalidateShortcut();
    invalidatePracticeForShortcutChange();
    if (heardBefore && !m_attempt.microphone.heardAudio() && m_step == OnboardingStep::microphone
        && m_session.isActive())
        restartMicrophoneCheck();
    returnToShortcutCheckIfNeeded();
    if (m_session.isActive() && m_step == OnboardingStep::practice && dictationIdle()) {
        if (canPractice())
            m_session.beginPractice();
        else
            m_session.pausePractice();
    }
    emit changed();
}

void OnboardingFlow::updatePracticeSuccess()
{
    invalidatePracticeForShortcutChange();
    if (!m_session.isActive() || m_step != OnboardingStep::practice || !canPractice() || m_attempt.practiceSucceeded)
        return;
    if (m_practiceEvidence.succeeded(m_links.successfulInsertionCount(), m_links.lastInserted(), m_practiceText)) {
        m_attempt.practiceSucceeded = true;
        emit changed();
    }
}

void OnboardingFlow::restartMicrophoneCheck()
{
    m_links.stopMicTest();
    m_attempt.microphone.reset();
    if (micAuthorised() && !m_options.uiTesting)
        m_links.startMicTest();
    emit changed();
}

void OnboardingFlow::invalidatePracticeForShortcutChange()
{
    if (m_generation == m_session.shortcutInvalidationGeneration())
        return;
    m_generation = m_session.shortcutInvalidationGeneration();
    m_attempt.practiceSucceeded = false;
    m_practiceEvidence = {};
    returnToShortcutCheckIfNeeded();
}

void OnboardingFlow::returnToShortcutCheckIfNeeded()
{
    // A dictation under way is never interrupted by this.
    if (!m_session.isActive() || !dictationIdle() || shortcutVerified())
        return;
    if (m_step == OnboardingStep::practice || m_step == OnboardingStep::ready) {
        setStep(OnboardingStep::shortcut);
        m_session.beginShortcutCheck(m_settings.triggerKey());
    }
}

void OnboardingFlow::advance()
{
    m_accountAdvance.cancel();
    if (!primaryEnabled())
        return;
    if (const std::optional<OnboardingStep> following = OnboardingSteps::next(m_step)) {
        move(*following);
        return;
    }
    // The last step: an interface test never finishes.
    if (!canFinish() || m_options.uiTesting)
        return;
    m_settings.setHasCompletedSetup(true);
    m_session.end();
    m_links.finish();
}

void OnboardingFlow::stopDictationFor(const QString& reason)
{
    m_links.stopMicTest();
    if (!dictationIdle())
        m_links.cancelDictation(reason);
}

void OnboardingFlow::move(OnboardingStep target)
{
    stopDictationFor(u"Setup navigation"_s);
    m_session.pausePractice();
    setStep(target);
    switch (target) {
    case OnboardingStep::microphone:
        if (!m_attempt.microphone.heardAudio())
            restartMicrophoneCheck();
        break;
    case OnboardingStep::shortcut:
        m_session.beginShortcutCheck(m_settings.triggerKey());
        if (!m_options.uiTesting && m_axGranted && !m_links.listenerRunning())
            m_links.startListener();
        refreshStatus();
        break;
    case OnboardingStep::practice:
        if (canPractice() || canFinish()) {
            m_practiceEvidence = {};
            if (canPractice())
                m_session.beginPractice();
            // After the step's card exists.
            QMetaObject::invokeMethod(
                this, [this] { m_links.focusPracticeField(); }, Qt::QueuedConnection);
        } else {
            setStep(OnboardingStep::shortcut);
            m_session.beginShortcutCheck(m_settings.triggerKey());
        }
        break;
    case OnboardingStep::account:
    case OnboardingStep::permissions:
    case OnboardingStep::ready:
        break;
    }
    emit changed();
}

void OnboardingFlow::back()
{
    if (const std::optional<OnboardingStep> before = OnboardingSteps::previous(m_step))
        move(*before);
}

void OnboardingFlow::leaveIncomplete()
{
    stopDictationFor(u"Setup postponed"_s);
    m_session.suspend();
    m_links.finish();
}

void OnboardingFlow::signInChanged(bool wasSignedIn, bool isSignedIn)
{
    if (m_options.uiTesting)
        return;
    if (!m_settings.usesTalvenoraAccount()) {
        m_accountAdvance.cancel();
        return;
    }
    m_accountAdvance.signInChanged(wasSignedIn, isSignedIn, m_step == OnboardingStep::account, [this] {
        if (m_step == OnboardingStep::account)
            advance();
    });
}

void OnboardingFlow::micTestLevel(float level)
{
    if (!m_session.isActive() || m_step != OnboardingStep::microphone)
        return;
    const bool heard = m_attempt.microphone.heardAudio();
    m_attempt.microphone.receive(level, m_links.micTesting());
    if (heard != m_attempt.microphone.heardAudio())
        emit changed();
}

void OnboardingFlow::phaseChanged(DictationPhase phase)
{
    if (m_session.isActive() && m_step == OnboardingStep::practice && phase == DictationPhase::recording) {
        m_attempt.practiceSucceeded = false;
        m_practiceEvidence.begin(m_practiceFocused && canPractice(), m_links.successfulInsertionCount(), m_practiceText,
                                 m_links.finishingInBackground());
    }
    if (phase == DictationPhase::idle)
        refreshStatus();
    emit changed();
}

void OnboardingFlow::setPracticeText(const QString& text)
{
    if (text == m_practiceText)
        return;
    m_practiceText = text;
    updatePracticeSuccess();
}

void OnboardingFlow::setPracticeFocused(bool focused)
{
    if (focused == m_practiceFocused)
        return;
    m_practiceFocused = focused;
    emit changed();
}

void OnboardingFlow::setStep(OnboardingStep step)
{
    if (step == m_step)
        return;
    m_step = step;
    m_accountAdvance.cancel();
}

void OnboardingFlow::micPreferenceChanged()
{
    m_attempt.microphone.reset();
    m_attempt.practiceSucceeded = false;
    refreshStatus();
    if (m_step == OnboardingStep::microphone && m_session.isActive())
        restartMicrophoneCheck();
}

void OnboardingFlow::triggerKeyChanged()
{
    m_attempt.practiceSucceeded = false;
    m_session.invalidateShortcut();
    refreshStatus();
    if (m_step == OnboardingStep::shortcut)
        m_session.beginShortcutCheck(m_settings.triggerKey());
}
