// Delivery on return: a text withheld because the user left its application
// is typed there when they come back; the hint on the bar while a dictation
// is in flight and its application is not in front; frontmost changes during
// a dictation.
#include "controller/DictationController.h"

#include "controller/delivery/InsertionFailure.h"
#include "controller/notices/LearnedNotices.h"
#include "core/io/ProcessContext.h"
#include "core/log/Log.h"
#include "insertion/InsertionPlatform.h"
#include "insertion/TargetDecision.h"
#include "insertion/TextInserter.h"
#include "learning/coordinator/CorrectionLearningCoordinator.h"
#include "overlay/model/OverlayModel.h"
#include "platform/Workspace.h"
#include "product/PendingDeliveryHint.h"
#include "product/Settings.h"
#include "product/UITestEnvironment.h"
#include "stt/DurableSTTSession.h"

using namespace Qt::StringLiterals;

namespace {
constexpr Clock::Duration deliveryTick = std::chrono::milliseconds(500);

QString bundleOf(const std::optional<InsertionTarget>& target)
{
    return target && target->bundleID ? *target->bundleID : u"?"_s;
}
}

QString DictationController::pendingDeliveryHint(const QString& appName)
{
    return PendingDeliveryHint::text(appName);
}

// The actions of the bar and the machines this part of the controller owns;
// the last step of construction.
void DictationController::installProcessingActions()
{
    const auto alive = m_lifetime.watch();
    m_overlay->onRetry = [this, alive] {
        if (alive.alive())
            retryLastRecording();
    };
    m_overlay->onUndoLearned = [this, alive] {
        if (alive.alive())
            undoLearnedNotice();
    };
    LearnedNotices::Host host;
    host.phaseIdle = [this] { return m_phase == Phase::idle; };
    host.presentPanel = [this](bool shown) {
        if (!m_headlessFixture)
            m_seams.showPanel(shown);
    };
    host.showIdleHandle = [this] { return m_settings->showIdleHandle(); };
    host.screen = [this] { return m_seams.learnedNoticeScreen(); };
    host.removeTerm = [this](const QUuid& id) {
        if (m_correctionLearning)
            m_correctionLearning->remove(id, LearnedTermStore::SuppressionReason::undone);
    };
    host.now = [this] { return m_seams.learnedNoticeClock(); };
    m_learnedNotices = std::make_unique<LearnedNotices>(*m_overlay, m_clock, std::move(host));
    configureDeliveryOnReturn();
}

void DictationController::configureDeliveryOnReturn()
{
    const auto alive = m_lifetime.watch();
    DeliveryOnReturn& machine = *m_deliveryOnReturn;
    // Its attempts after a return run on the controller's clock like every other wait.
    machine.now = [clock = &m_clock] { return DeliveryOnReturn::Seconds(clock->uptime()); };
    machine.schedule = [this, alive](DeliveryOnReturn::Seconds delay, std::function<void()> work) {
        m_clock.schedule(std::chrono::duration_cast<Clock::Duration>(delay), [alive, work = std::move(work)] {
            if (alive.alive())
                work();
        });
    };
    machine.frontmostPID = [this, alive]() -> std::optional<qint32> {
        return alive.alive() ? m_seams.frontmostPIDReader() : std::nullopt;
    };
    machine.attempt = [this, alive](const QString& text) {
        return alive.alive() ? attemptDeliveryOnReturn(text) : DeliveryOnReturn::AttemptResult::failed();
    };
    machine.onDisarm = [this, alive](DeliveryOnReturn::DisarmReason reason, const QString& text) {
        if (alive.alive())
            deliveryDisarmed(reason, text);
    };
    machine.onDelivered = [this, alive](const QString& text, qint64 elapsedMs) {
        if (alive.alive())
            deliveredOnReturn(text, elapsedMs);
    };
    machine.onWaitingForField = [this, alive] {
        if (alive.alive())
            waitingForField();
    };
}

void DictationController::armDeliveryOnReturn(const QString& text, const InsertionTarget& original, bool smartSpacing,
                                              bool dryRun, int sequence)
{
    if (m_headlessFixture || !original.processIdentifier)
        return;
    m_deliveryOnReturn->disarm(DeliveryOnReturn::DisarmReason::superseded);
    m_deliveryTarget = original;
    m_deliverySmartSpacing = smartSpacing;
    m_deliveryDryRun = dryRun;
    m_deliverySequence = sequence;
    const auto alive = m_lifetime.watch();
    m_deliveryObservers = {
        QObject::connect(&m_workspace, &Workspace::applicationActivated, this,
                         [this](qint32 pid) { m_deliveryOnReturn->applicationActivated(pid); }),
        QObject::connect(&m_workspace, &Workspace::desktopChanged, this,
                         [this] {
                             if (const auto pid = m_seams.frontmostPIDReader())
                                 m_deliveryOnReturn->applicationActivated(*pid);
                         }),
    };
    m_deliveryTimer.cancel();
    std::shared_ptr<std::function<void()>> tick = std::make_shared<std::function<void()>>();
    *tick = [this, alive, weakTick = std::weak_ptr<std::function<void()>>(tick)] {
        if (!alive.alive())
            return;
        m_deliveryOnReturn->tick();
        if (const auto again = weakTick.lock(); again && m_deliveryTarget)
            m_deliveryTimer = m_clock.schedule(deliveryTick, [again] { (*again)(); });
    };
    m_deliveryTimer = m_clock.schedule(deliveryTick, [tick] { (*tick)(); });
    Log::info(u"text kept for "_s + bundleOf(original) + u"; will type it there on return within "_s
              + QString::number(qint64(DeliveryOnReturn::window.count())) + u" s"_s);
    m_deliveryOnReturn->arm(text, *original.processIdentifier);
}

void DictationController::stopDeliveryObservation()
{
    for (const auto& connection : m_deliveryObservers)
        QObject::disconnect(connection);
    m_deliveryObservers.clear();
    m_deliveryTimer.cancel();
    m_deliveryTarget.reset();
}

bool DictationController::cardShowsUncopied(const QString& text) const
{
    return m_overlay->state() == OverlayState::result(text) && !m_overlay->copied();
}

DeliveryOnReturn::AttemptResult DictationController::attemptDeliveryOnReturn(const QString& text)
{
    using Result = DeliveryOnReturn::AttemptResult;
    if (m_correctionLearning)
        m_correctionLearning->cancel(LearnerCancelReason::appInsertion);
    if (!m_deliveryTarget || m_phase != Phase::idle || !cardShowsUncopied(text))
        return Result::failed();
    const InsertionTarget target = *m_deliveryTarget;
    if (target.processIdentifier && m_insertionOrder.lastTyped(*target.processIdentifier) > m_deliverySequence) {
        Log::info(u"delivery on return to "_s + bundleOf(target)
                  + u" skipped: a later dictation was typed there first"_s);
        return Result::failed();
    }
    if (!(m_deliveryDryRun && !m_seams.insertionHandler) && m_seams.pasteSettleRemaining() > Clock::Duration::zero()) {
        Log::info(u"delivery on return to "_s + bundleOf(target) + u" waits for the previous paste to be read"_s);
        return Result::notReady();
    }
    try {
        if (m_seams.insertionHandler)
            return Result::delivered(m_seams.insertionHandler(text, target, m_deliveryDryRun));
        InsertionOptions options;
        options.method = m_settings->insertionMethod();
        options.smartSpacing = m_deliverySmartSpacing;
        options.restoreClipboard = m_settings->restoreClipboard();
        options.cjkSpacing = m_settings->cjkSpacing();
        options.dryRun = m_deliveryDryRun;
        options.expectedTarget = target;
        options.dictionaryTerms = m_settings->dictionaryTerms();
        options.retryUnreadableFocus = false;
        options.keepUserSelection = true;
        return Result::delivered(
            TextInserter::insert(text, options, InsertionPlatform::live(), m_seams.insertionTargetReader));
    } catch (...) {
        return ReturnDelivery::attemptFailed(std::current_exception());
    }
}

void DictationController::deliveryDisarmed(DeliveryOnReturn::DisarmReason reason, const QString& text)
{
    const QString bundle = bundleOf(m_deliveryTarget);
    stopDeliveryObservation();
    Log::info(u"delivery on return to "_s + bundle + u" cancelled ("_s + DeliveryOnReturn::rawValue(reason) + u")"_s);
    using Reason = DeliveryOnReturn::DisarmReason;
    const bool givenUp = reason == Reason::clipboardChanged || reason == Reason::typing || reason == Reason::deadline
        || reason == Reason::failed;
    if (givenUp && cardShowsUncopied(text))
        m_overlay->setStatusDetail(InsertionError::copyInsteadMessage);
}

void DictationController::deliveredOnReturn(const QString& text, qint64 elapsedMs)
{
    const QString bundle = bundleOf(m_deliveryTarget);
    const QString label = m_deliveryTarget ? m_deliveryTarget->displayName() : u"the original app"_s;
    const QString cardText = m_overlay->state().kind() == OverlayState::Kind::result ? m_overlay->state().text() : text;
    if (m_deliveryTarget && m_deliveryTarget->processIdentifier)
        noteInsertion(*m_deliveryTarget->processIdentifier, m_deliverySequence);
    noteOvertaken(m_deliverySequence);
    const bool dryRun = m_deliveryDryRun;
    const int sequence = m_deliverySequence;
    stopDeliveryObservation();
    Log::info(u"delivered on return to "_s + bundle + u" after "_s + QString::number(elapsedMs) + u" ms"_s);
    if (!dryRun)
        setSuccessfulInsertionCount(m_successfulInsertionCount + 1);
    setLastInserted(text);
    noteOutcome(sequence, cardText);
    if (m_pendingCopyRequiresRecovery && m_lastError) {
        const QString title = u"Text sent — recording saved"_s;
        setStatusLine(title);
        showBrief(OverlayState::error(title, failureMessage(*m_lastError, true, m_overlay->canRetry())), false,
                  briefCardDuration);
        return;
    }
    if (!m_pendingCopyRequiresRecovery) {
        if (m_pendingCopyRecording)
            m_pendingCopyRecording->discardRecording();
        m_pendingCopyRecording.reset();
        refreshRecovery();
        m_overlay->setCanRetry(m_recoveryAvailable);
    }
    setStatusLine(u"Sent "_s + QString::number(text.size()) + u" characters to "_s + label + u" when you returned"_s);
    showBrief(OverlayState::success(), false, briefCardDuration);
}

void DictationController::waitingForField()
{
    Log::info(u"delivery on return to "_s + bundleOf(m_deliveryTarget)
              + u": app is back, field not focused yet; still waiting"_s);
    if (m_seams.pasteSettleRemaining() <= Clock::Duration::zero()
        && m_overlay->state().kind() == OverlayState::Kind::result && !m_overlay->copied())
        m_overlay->setStatusDetail(InsertionError::waitingForFieldMessage);
}

void DictationController::updatePendingDeliveryHint(DictationJob& job, std::optional<qint32> frontmostPID)
{
    if (&job != m_current.get() || !job.isInFlight() || !frontmostPID || !job.target.processIdentifier)
        return;
    if (job.dryRun && !m_seams.insertionHandler)
        return;
    const QString hint = pendingDeliveryHint(job.target.displayName());
    if (*frontmostPID == *job.target.processIdentifier) {
        if (m_overlay->statusDetail() == hint)
            m_overlay->setStatusDetail({});
    } else if (TextInserter::canDeliverLater(job.target)) {
        m_overlay->setStatusDetail(hint);
    }
}

void DictationController::frontmostChanged(DictationJob& job, std::optional<qint32> pid,
                                           std::optional<QString> bundleID, bool spaceChange, const QUuid& generation)
{
    if (job.generation != generation || !(job.stage == DictationJob::Stage::recording || job.isInFlight()))
        return;
    job.userActedSinceCapture = true;
    job.target.userActedSinceCapture = true;
    const QString when = job.timings.keyUp
        ? u"+"_s + QString::number(job.timings.keyUp->msecsTo(m_clock.wallTime())) + u" ms after release"_s
        : u"during recording"_s;
    const QString bundle = bundleID.value_or(u"?"_s);
    Log::info(spaceChange ? u"active space changed "_s + when + u" (frontmost "_s + bundle + u")"_s
                          : u"frontmost changed to "_s + bundle + u" "_s + when);
    updatePendingDeliveryHint(job, pid);
}

// Only the controller self-test with every platform seam injected runs
// without real workspace and input observers.
bool DictationController::isolatesExternalTargetObservers() const
{
    const QStringList arguments = ProcessContext::arguments();
    return arguments.size() >= 2 && arguments.at(1) == u"--controller-selftest"_s
        && UITestEnvironment::fixtureHarnessArguments().contains(arguments.at(1)) && m_seams.insertionTargetReader
        && m_seams.insertionHandler && m_seams.sessionFactory && m_useMockSTT && m_dryRun;
}

// ---- Learned-term notices ----

void DictationController::showLearnedNotice(const QStringList& terms, const QList<QUuid>& ids,
                                            std::optional<QRectF> caret, bool holdWhileBusy)
{
    m_learnedNotices->show(terms, ids, caret, holdWhileBusy);
}

void DictationController::showAlreadyInDictionaryNotice(const QStringList& terms)
{
    m_learnedNotices->showAlreadyInDictionary(terms);
}

void DictationController::hideLearnedNotice()
{
    m_learnedNotices->hide();
}

void DictationController::undoLearnedNotice()
{
    m_learnedNotices->undo();
}
