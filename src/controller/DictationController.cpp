// Construction, published values, constants and the controller's small
// derived members.
#include "controller/DictationController.h"

#include "audio/AudioCapture.h"
#include "audio/AudioSilenceMonitor.h"
#include "audio/NoAudioDucking.h"
#include "audio/RecordingArchive.h"
#include "audio/TestAudioFiles.h"
#include "cleanup/early/EarlyCleanupCoordinator.h"
#include "core/io/ProcessContext.h"
#include "core/log/Log.h"
#include "core/time/LiveClock.h"
#include "history/History.h"
#include "insertion/DeliveryOnReturn.h"
#include "insertion/InsertionPlatform.h"
#include "insertion/PasteSettle.h"
#include "insertion/TargetCapture.h"
#include "net/DictationNetworkPath.h"
#include "net/NetworkPathProviding.h"
#include "overlay/model/OverlayModel.h"
#include "overlay/panel/OverlayPanel.h"
#include "overlay/panel/OverlayPresenter.h"
#include "platform/GlobalKeyboard.h"
#include "platform/InputActivity.h"
#include "platform/Pasteboard.h"
#include "platform/Workspace.h"
#include "product/Settings.h"
#include "product/SharedProduct.h"
#include "product/UITestEnvironment.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace {

// The fixture modes are reserved for their benchmark commands; breaking that
// is a programming error of the caller, never reachable from user input.
[[noreturn]] void fixtureContractBroken(const char* what)
{
    qFatal("DictationController: %s", what);
}

InsertionTarget frontmostApplicationTarget(Workspace& workspace)
{
    InsertionTarget target;
    if (const auto app = workspace.frontmostApplication()) {
        target.processIdentifier = app->processIdentifier;
        target.bundleID = app->bundleIdentifier;
        target.appName = TextInserter::displayName(app->bundleIdentifier, app->localizedName);
    }
    return target;
}

}

QString DictationController::rawValue(Phase phase)
{
    return ::rawValue(phase);
}

DictationController::DictationController()
    : DictationController(Setup())
{
}

// Set-up in a fixed order: later steps read what earlier ones stored.
DictationController::DictationController(Setup setup, QObject* parent)
    : QObject(parent)
    , m_clock(setup.clock ? *setup.clock : LiveClock::shared())
    , m_workspace(setup.workspace ? *setup.workspace : Workspace::shared())
    , m_input(setup.input ? *setup.input : InputActivity::shared())
{
    // 1. Initial state, owned objects and the live values of the readers.
    m_statusLine = u"Ready"_s;
    m_overlay = std::make_unique<OverlayModel>(&m_clock);
    m_deliveryOnReturn = std::make_unique<DeliveryOnReturn>();
    m_silenceMonitor = std::make_shared<AudioSilenceMonitor>();
    m_captureHeartbeat = std::make_shared<CaptureHeartbeat>();
    m_networkAllowance = std::make_shared<WarmNetworkAllowance>();
    m_current = std::make_shared<DictationJob>(0);
    m_seams = std::move(setup.seams);
    installLiveSeams();

    // 2. The fixture modes' contract.
    checkFixtureContract(setup);

    // 3. Settings and the warm environment.
    m_settings = setup.settings ? setup.settings : &Settings::shared();
    m_warmEnvironment = setup.warmEnvironment ? std::move(*setup.warmEnvironment) : WarmConnectionEnvironment::live();
    m_warmKeeper = makeWarmKeeper();

    // 4. The network path.
    const bool eitherFixture = setup.headlessSequenceFixture || setup.headlessOverlapFixture;
    if (setup.networkPath)
        m_networkPath = std::move(setup.networkPath);
    else if (!m_seams.sessionFactory && !eitherFixture && !UITestEnvironment::active()
             && !UITestEnvironment::fixtureLogDirectory())
        m_networkPath = std::make_shared<DictationNetworkPath>();

    // 5. The history's paste-last fallback (the warm keeper started the sweep clock).
    if (!m_seams.historyLastText) {
        m_seams.historyLastText = [settings = m_settings]() -> std::optional<QString> {
            if (!settings->saveHistory())
                return std::nullopt;
            if (const auto last = History::shared().last())
                return last->text;
            return std::nullopt;
        };
    }

    // 6. Capture, flags and the stored arguments.
    m_audio = setup.audioCapture ? std::move(setup.audioCapture) : std::make_shared<AudioCapture>();
    m_headlessFixture = eitherFixture;
    m_headlessOverlapFixture = setup.headlessOverlapFixture;
    m_useMockSTT = setup.headlessOverlapFixture;
    m_dryRun = setup.headlessOverlapFixture;
    m_tentativeCleanupEnabled = setup.tentativeCleanupEnabled;
    m_recoveryRoot = setup.recoveryRoot.isEmpty() ? RecordingArchive::root() : setup.recoveryRoot;
    m_targetCaptureWaitTimeout
        = std::clamp<Clock::Duration>(setup.targetCaptureWaitTimeout, Clock::Duration::zero(), std::chrono::seconds(1));

    // 7. The saved recordings, so the recovery values are right from the start.
    refreshRecovery();

    // 8. The idle upkeep of the warm connection.
    m_warmKeeper->startTicking();

    // 9. Network path reports.
    if (m_networkPath) {
        m_networkPath->onChange = [this, alive = m_lifetime.watch()](bool available) {
            if (alive.alive())
                networkPathChanged(available);
        };
        m_networkPath->start();
    }

    // 10, 11. The idle handle and the overlay's actions.
    m_overlay->setShowHandle(m_settings->showIdleHandle());
    installOverlayActions();

    // 12. The account watch (not for scripted sessions or interface tests).
    if (!m_seams.sessionFactory && !UITestEnvironment::active())
        watchAccount();
    // 13. The translation actions and the language shown.
    m_translationTargets = std::make_unique<TranslationTargets>(*m_settings, *m_overlay);
    installTranslationActions();
    m_micTest = makeMicrophoneTest();

    // 14, 15: the bar's Retry and Undo, the learned-term notices and delivery on return.
    installProcessingActions();
}

DictationController::~DictationController()
{
    if (m_networkPath) {
        m_networkPath->onChange = nullptr;
        m_networkPath->cancel();
    }
}

void DictationController::checkFixtureContract(const Setup& setup) const
{
    const QStringList arguments = ProcessContext::arguments();
    const QString command = arguments.size() > 1 ? arguments.at(1) : QString();
    if (setup.headlessSequenceFixture) {
        if (command != u"--dictation-sequence-test"_s && command != u"--audio-overlap-benchmark"_s)
            fixtureContractBroken("the sequence fixture belongs to its two commands");
        const auto audio = TestAudioHook::configuration(ProcessContext::environment());
        if (!audio || !audio->file || audio->directory || audio->control)
            fixtureContractBroken("the sequence fixture needs one test-audio file");
        if (!setup.audioCapture)
            fixtureContractBroken("the sequence fixture needs an audio capture");
    }
    if (setup.headlessOverlapFixture) {
        if (command != u"--cleanup-overlap-benchmark"_s)
            fixtureContractBroken("the overlap fixture belongs to its benchmark");
        if (!setup.seams.sessionFactory || !setup.seams.cleanupClient || !setup.seams.insertionHandler
            || !setup.seams.targetReader)
            fixtureContractBroken("the overlap fixture needs every platform seam injected");
        if (setup.audioCapture || setup.headlessSequenceFixture)
            fixtureContractBroken("the overlap fixture takes no audio capture and no sequence fixture");
    }
    if (setup.seams.cleanupOutcomeObserver && !setup.headlessOverlapFixture
        && !(setup.headlessSequenceFixture && command == u"--audio-overlap-benchmark"_s))
        fixtureContractBroken("a cleanup outcome observer belongs to a benchmark fixture");
}

// Every live seam left empty gets its live value; the ones whose absence
// means something stay empty.
void DictationController::installLiveSeams()
{
    ControllerSeams& s = m_seams;
    Workspace* workspace = &m_workspace;
    if (!s.showPanel) {
        s.showPanel = [this](bool shown) {
            if (shown)
                panel().present();
            else
                panel().dismiss();
        };
    }
    if (!s.soundPlayer)
        s.soundPlayer = [](Sounds::Kind kind) { Sounds::play(kind); };
    if (!s.microphoneStatus)
        s.microphoneStatus = [] { return Permissions::microphoneStatus(); };
    if (!s.audioDucker)
        s.audioDucker = std::make_shared<NoAudioDucking>();
    if (s.targetReader) {
        // An injected reader is the only one: no live enrichment.
        s.insertionTargetReader = s.targetReader;
        s.targetEnricher = nullptr;
        s.targetWindowContextReader = nullptr;
    } else {
        s.targetReader = [] { return TextInserter::captureRecordingTarget(InsertionPlatform::live()); };
        s.insertionTargetReader = nullptr;
        s.targetEnricher = [](InsertionTarget target) {
            return TextInserter::enrichTarget(*InsertionPlatform::live().accessibility, std::move(target));
        };
        s.targetWindowContextReader = [](InsertionTarget target) {
            return TextInserter::captureWindowContext(InsertionPlatform::live(), std::move(target));
        };
    }
    if (!s.initialApplicationReader)
        s.initialApplicationReader = [workspace] { return frontmostApplicationTarget(*workspace); };
    if (!s.clipboardWriter) {
        s.clipboardWriter = [](const QString& text) {
            Pasteboard& clipboard = Pasteboard::general();
            clipboard.clearContents();
            return clipboard.writeItems({PasteboardItem{{u"text/plain"_s, text.toUtf8()}}});
        };
    }
    if (!s.frontmostPIDReader) {
        s.frontmostPIDReader = [workspace]() -> std::optional<qint32> {
            if (const auto app = workspace->frontmostApplication())
                return app->processIdentifier;
            return std::nullopt;
        };
    }
    if (!s.frontmostBundleIDReader) {
        s.frontmostBundleIDReader = [workspace]() -> std::optional<QString> {
            if (const auto app = workspace->frontmostApplication())
                return app->bundleIdentifier;
            return std::nullopt;
        };
    }
    if (!s.pasteSettleRemaining) {
        s.pasteSettleRemaining = [clock = &m_clock] {
            return PasteSettle::shared().remaining(Pasteboard::general().name(), clock->uptime());
        };
    }
    if (!s.phaseTraceSink)
        s.phaseTraceSink = [](const QString& line) { Log::info(line); };
    if (!s.learnedVocabularyReader)
        s.learnedVocabularyReader = [] { return LearnedVocabulary::empty(); };
    if (!s.learnedNoticeClock)
        s.learnedNoticeClock = [clock = &m_clock] { return clock->wallTime(); };
    if (!s.learnedNoticeScreen) {
        s.learnedNoticeScreen = []() -> std::optional<QRectF> {
            QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
            if (!screen)
                screen = QGuiApplication::primaryScreen();
            if (!screen)
                return std::nullopt;
            return QRectF(screen->availableGeometry());
        };
    }
    // A key the keyboard cannot tell about counts as held: a recording whose
    // release may have gone unseen then fails (its recording kept) instead
    // of being taken as finished.
    if (!s.triggerKeyHeldReader) {
        s.triggerKeyHeldReader = [](const TriggerKey& key) {
            return GlobalKeyboard::shared()->isHeld(key.keyCode()).value_or(true);
        };
    }
    // A keyboard that cannot be asked holds no modifier: a paste waiting
    // for the user's modifiers to be released then goes ahead.
    if (!s.modifierFlagsReader)
        s.modifierFlagsReader = [] { return GlobalKeyboard::shared()->heldModifiers().value_or(0); };
}

void DictationController::installOverlayActions()
{
    OverlayModel& overlay = *m_overlay;
    const auto alive = m_lifetime.watch();
    const auto weakly = [this, alive](auto action) {
        return [this, alive, action]() {
            if (alive.alive())
                action(this);
        };
    };
    const auto dismiss = [](DictationController* self) {
        self->m_resetWork.cancel();
        self->setLastError(std::nullopt);
        self->setStatusLine(u"Ready"_s);
        self->reset();
    };
    overlay.onTap = weakly([](DictationController* self) { self->onOverlayTap(); });
    overlay.onDismiss = weakly(dismiss);
    overlay.onStop = weakly([](DictationController* self) { self->finish(PhaseStopCause::bar); });
    overlay.onCancel = weakly([](DictationController* self) { self->cancel(u"Cancel"_s); });
    // Retry, Undo of the learned notice, the card's primary action and the
    // translation pickers are installed by the files that own them.
}

void DictationController::onOverlayTap()
{
    const OverlayState::Kind shown = m_overlay->state().kind();
    if (shown == OverlayState::Kind::error) {
        m_overlay->onDismiss();
        return;
    }
    if (shown == OverlayState::Kind::result)
        return;
    if (m_phase == Phase::recording) {
        finish(PhaseStopCause::bar);
    } else if (m_phase == Phase::idle) {
        start(m_settings->dictationMode());
        if (m_phase == Phase::recording) {
            setHandsFree(true);
            m_overlay->setHandsFree(true);
            setStatusLine(u"Listening (hands-free) — click the bar or tap "_s + m_settings->triggerKey().shortName()
                          + u" to finish"_s);
        }
    }
}

OverlayPresenter& DictationController::panel()
{
    if (!m_panel)
        m_panel = std::make_unique<OverlayPresenter>(*m_overlay, OverlayPresenter::SpaceCheck(), &m_clock);
    return *m_panel;
}

// ---- Published values ----

void DictationController::setPhase(Phase value)
{
    const Phase old = m_phase;
    publish(m_phase, value, &DictationController::phaseChanged);
    if (old == Phase::recording && value != Phase::recording && !m_current->meetingTranscript)
        m_seams.audioDucker->restore();
}

void DictationController::setLastInserted(std::optional<QString> value)
{
    publish(m_lastInserted, std::move(value), &DictationController::lastInsertedChanged);
}

void DictationController::setLastRaw(std::optional<QString> value)
{
    publish(m_lastRaw, std::move(value), &DictationController::lastRawChanged);
}

void DictationController::setLastError(std::optional<QString> value)
{
    publish(m_lastError, std::move(value), &DictationController::lastErrorChanged);
}

void DictationController::setHandsFree(bool value)
{
    publish(m_handsFree, value, &DictationController::handsFreeChanged);
}

void DictationController::setStatusLine(QString value)
{
    publish(m_statusLine, std::move(value), &DictationController::statusLineChanged);
}

void DictationController::setMicTestLevel(float value)
{
    publish(m_micTestLevel, value, &DictationController::micTestLevelChanged);
}

void DictationController::setMicTesting(bool value)
{
    publish(m_micTesting, value, &DictationController::micTestingChanged);
}

void DictationController::setRecordingSeconds(double value)
{
    publish(m_recordingSeconds, value, &DictationController::recordingSecondsChanged);
}

void DictationController::setRecoveryAvailable(bool value)
{
    publish(m_recoveryAvailable, value, &DictationController::recoveryAvailableChanged);
}

void DictationController::setRecoveryMessage(std::optional<QString> value)
{
    publish(m_recoveryMessage, std::move(value), &DictationController::recoveryMessageChanged);
}

void DictationController::setRecoveryRecordingURLs(QStringList value)
{
    publish(m_recoveryRecordingURLs, std::move(value), &DictationController::recoveryRecordingURLsChanged);
}

void DictationController::setSuccessfulInsertionCount(int value)
{
    publish(m_successfulInsertionCount, value, &DictationController::successfulInsertionCountChanged);
}

void DictationController::setFinishingInBackground(int value)
{
    publish(m_finishingInBackground, value, &DictationController::finishingInBackgroundChanged);
}

void DictationController::setAccountChanging(bool value)
{
    publish(m_accountChanging, value, &DictationController::accountChangingChanged);
}

void DictationController::setTranslating(bool value)
{
    publish(m_translating, value, &DictationController::translatingChanged);
}

void DictationController::setProviderNotice(std::optional<QString> value)
{
    publish(m_providerNotice, std::move(value), &DictationController::providerNoticeChanged);
}

// ---- Constants ----

QString DictationController::notSignedInTitle()
{
    return u"Not signed in"_s;
}

QString DictationController::previousDictationHint()
{
    return u"Finishing your previous dictation…"_s;
}

QString DictationController::copiedNotice()
{
    return u"Copied to the clipboard"_s;
}

QString DictationController::meetingTranscriptMode()
{
    return u"meeting-transcript"_s;
}

QString DictationController::savedRecordingNote()
{
    return u"Your recording is saved — press Retry."_s;
}

QString DictationController::savedNote()
{
    return u"Your recording is saved."_s;
}

QString DictationController::overtakenCardReason()
{
    return u"Your next dictation went first while this one was reconnecting. Copy this text and paste it where you want."_s;
}

std::chrono::milliseconds DictationController::emptyResultNoticeAfter()
{
    return SharedProduct::Defaults::emptyResultNotice;
}

QString DictationController::emptyResultNotice()
{
    return SharedProduct::Copy::emptyResultNotice;
}

const QStringList& DictationController::pasteLastPassThroughBundleIDs()
{
    static const QStringList ids{u"com.microsoft.Word"_s, u"com.microsoft.Excel"_s, u"com.microsoft.Powerpoint"_s};
    return ids;
}

// ---- Derived members ----

bool DictationController::isBusy() const
{
    return m_accountChanging || m_phase != Phase::idle || !m_backgroundJobs.empty();
}

bool DictationController::canPasteLastFromShortcut() const
{
    const bool enabled = m_seams.pasteLastEnabledOverride.value_or(m_settings->pasteLastShortcut());
    if (!enabled || m_phase != Phase::idle || !m_backgroundJobs.empty() || m_micTesting)
        return false;
    const OverlayState::Kind shown = m_overlay->state().kind();
    if (shown == OverlayState::Kind::notice || shown == OverlayState::Kind::error)
        return false;
    if (shown != OverlayState::Kind::result) {
        const std::optional<QString> text = m_newestOutcome ? m_newestOutcome->text : m_seams.historyLastText();
        if (!text)
            return false;
    }
    const QString front = m_seams.frontmostBundleIDReader().value_or(QString());
    return !pasteLastPassThroughBundleIDs().contains(front);
}

bool DictationController::isWarmBlocked() const
{
    const std::optional<QDateTime>& until = m_warmKeeper->blockedUntil();
    return until && m_clock.wallTime() < *until;
}

std::shared_ptr<EarlyCleanupCoordinator> DictationController::earlyCleanup() const
{
    return m_current->earlyCleanup;
}
