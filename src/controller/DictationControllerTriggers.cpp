// Trigger-key events: hold to talk, a tap for hands-free, the fn double press
// for a translation and the triple press for a meeting transcript, other keys,
// Escape, an interrupted monitor, the paste-last shortcut and the
// back-to-back start while an earlier dictation still finishes.
#include "controller/DictationController.h"

#include "audio/AudioSilenceMonitor.h"
#include "core/log/Log.h"
#include "insertion/DeliveryOnReturn.h"
#include "learning/coordinator/CorrectionLearningCoordinator.h"
#include "overlay/model/OverlayModel.h"
#include "product/SecondaryTrigger.h"
#include "product/Settings.h"
#include "trigger/HotkeyEvent.h"
#include "trigger/HotkeyMonitor.h"

using namespace Qt::StringLiterals;

namespace {

QString seconds3(Clock::Duration duration)
{
    return QString::number(std::chrono::duration<double>(duration).count(), 'f', 3);
}

QString word(bool value)
{
    return value ? u"true"_s : u"false"_s;
}

// Timeouts of the meeting gesture run this long after their nominal length.
constexpr Clock::Duration gestureSlack = std::chrono::milliseconds(50);

}

bool DictationController::handleHotkey(const HotkeyEvent& event, std::optional<Clock::Duration> timestamp)
{
    if (m_hotkey && m_hotkey->isChoosingShortcut())
        return false;
    const bool fromMonitor = timestamp || (m_hotkey && m_hotkey->eventTimestamp());
    const Clock::Duration at = timestamp
        ? *timestamp
        : (m_hotkey && m_hotkey->eventTimestamp() ? *m_hotkey->eventTimestamp() : m_clock.uptime());
    switch (event.kind()) {
    case HotkeyEvent::Kind::triggerDown:
        if (event.trigger() == TriggerKey::fn)
            logShortcutPress(event, at);
        return triggerDown(event.trigger(), at, fromMonitor);
    case HotkeyEvent::Kind::triggerUp:
        if (event.trigger() == TriggerKey::fn)
            logShortcutPress(event, at);
        return triggerUp(event.trigger(), at);
    case HotkeyEvent::Kind::otherKeyDown:
        return otherKeyDown(at);
    case HotkeyEvent::Kind::escape:
        return escapePressed();
    case HotkeyEvent::Kind::monitorInterrupted:
        return monitorInterrupted();
    case HotkeyEvent::Kind::pasteLast:
        m_fnDiagnosticDeadline.reset();
        m_fnTranslationGesture.reset();
        commitMeetingGesture(true);
        pasteLastFromShortcut();
        return true;
    }
    return false;
}

bool DictationController::triggerDown(const TriggerKey& key, Clock::Duration at, bool fromMonitor)
{
    const bool intercept = m_settings->interceptTrigger();
    const bool wasIdle = m_phase == Phase::idle;
    const bool finishing = m_phase == Phase::finishing || m_phase == Phase::processing;
    if (finishing && !canStartWhileFinishing()) {
        Log::info(u"trigger ignored (phase="_s + rawValue(m_phase) + u")"_s);
        Log::info(u"back-to-back: press ignored; "_s + QString::number(m_backgroundJobs.size() + 1)
                  + u" dictations still finishing (limit "_s + QString::number(maxFinishingJobs) + u")"_s);
        m_seams.soundPlayer(Sounds::Kind::error);
        m_overlay->setStatusDetail(previousDictationHint());
        return intercept;
    }
    if (m_phase == Phase::recording)
        return pressDuringRecording(key, at);

    const bool fn = key == TriggerKey::fn;
    if (fn)
        m_fnDiagnosticDeadline = at + holdThreshold() + FnTranslationGesture::interval;
    m_triggerHeld = true;
    m_heldTriggerKey = key;
    m_pressedAt = m_clock.wallTime();
    m_pressedAtUptime = at;
    m_pendingPhasePress = at;
    DictationMode mode = m_settings->dictationMode();
    const std::optional<TriggerKey> secondary = ::triggerKey(m_settings->secondaryTrigger());
    if (secondary && key == *secondary && key != m_settings->triggerKey())
        mode = DictationMode::verbatim;
    const Clock::Duration started = m_clock.uptime();
    const bool consumed = m_hotkey && m_hotkey->eventConsumed();
    if (wasIdle && meetingGestureEnabled() && fn && fromMonitor)
        beginRecording(mode, false, false, consumed, false, at);
    else if (wasIdle)
        start(mode, false, consumed);
    else
        startWhileFinishing(mode, consumed);
    if (fn) {
        Log::shortcut([&] {
            return u"Fn shortcut startup ms="_s
                + QString::number(
                       std::chrono::duration_cast<std::chrono::milliseconds>(m_clock.uptime() - started).count())
                + u" phase="_s + rawValue(m_phase);
        });
    }
    if (m_phase == Phase::recording)
        m_fnTranslationGesture.beginIdlePress(key, at, doubleTapEnabled());
    return intercept;
}

bool DictationController::pressDuringRecording(const TriggerKey& key, Clock::Duration at)
{
    const bool intercept = m_settings->interceptTrigger();
    const bool fn = key == TriggerKey::fn;
    const auto press = [&] {
        m_triggerHeld = true;
        m_heldTriggerKey = key;
        m_pressedAt = m_clock.wallTime();
        m_pressedAtUptime = at;
    };
    if (!m_handsFree) {
        m_triggerHeld = true;
        m_heldTriggerKey = key;
        return intercept;
    }
    if (meetingGestureEnabled() && fn && m_fnMeetingGesture.thirdDown(at)) {
        press();
        scheduleMeetingGestureTimeout(holdThreshold());
        return intercept;
    }
    if (m_fnTranslationGesture.consumeSecondPress(key, at, doubleTapEnabled())) {
        if (fn)
            Log::shortcut(
                [] { return u"Fn shortcut second press accepted; promoting existing capture to translation"_s; });
        m_fnDiagnosticDeadline.reset();
        press();
        m_secondPressPending = true;
        if (meetingGestureEnabled() && m_fnMeetingGesture.secondDown(at)) {
            scheduleMeetingGestureTimeout(holdThreshold());
            enterTranslationMode(true);
        } else {
            commitMeetingGesture(true);
            enterTranslationMode(false);
        }
        return intercept;
    }
    if (fn) {
        QString reason;
        if (!doubleTapEnabled())
            reason = u"preference disabled"_s;
        else if (!m_fnDiagnosticDeadline || at <= *m_fnDiagnosticDeadline)
            reason = u"gesture not armed or already consumed"_s;
        else
            reason = u"double-press window expired"_s;
        Log::shortcut(
            [&] { return u"Fn shortcut second press rejected: "_s + reason + u"; finishing current capture"_s; });
        m_fnDiagnosticDeadline.reset();
    }
    finish(PhaseStopCause::handsFree, at);
    return intercept;
}

bool DictationController::triggerUp(const TriggerKey& key, Clock::Duration at)
{
    const bool intercept = m_settings->interceptTrigger();
    const bool fn = key == TriggerKey::fn;
    const bool wasHeld = m_triggerHeld;
    m_triggerHeld = false;
    if (m_phase != Phase::recording || !wasHeld)
        return intercept && m_phase != Phase::idle;
    const Clock::Duration held = std::max(Clock::Duration::zero(), at - m_pressedAtUptime.value_or(at));
    const Clock::Duration threshold = holdThreshold();
    if (fn) {
        Log::shortcut([&] {
            return u"Fn shortcut release held="_s + seconds3(held) + u" holdThreshold="_s
                + QString::number(m_settings->holdThreshold()) + u" tapToggle="_s
                + word(m_settings->tapTogglesHandsFree());
        });
    }
    if (m_fnMeetingGesture.isThirdDown()) {
        if (meetingGestureEnabled() && fn
            && m_fnMeetingGesture.release(at, threshold).kind != FnMeetingGesture::Step::Kind::idle)
            promoteToMeetingTranscript();
        else
            finish(PhaseStopCause::handsFree, at);
        return intercept;
    }
    if (m_secondPressPending) {
        m_secondPressPending = false;
        if (held >= threshold) {
            if (fn)
                Log::shortcut([] { return u"Fn shortcut translation second release classified as hold; finishing"_s; });
            finish(PhaseStopCause::keyUp, at);
            return intercept;
        }
        if (!fn)
            return intercept;
        if (meetingGestureEnabled()
            && m_fnMeetingGesture.release(at, threshold).kind == FnMeetingGesture::Step::Kind::secondUp)
            scheduleMeetingGestureTimeout(FnMeetingGesture::thirdInterval);
        else
            commitMeetingGesture(true);
        Log::shortcut([] { return u"Fn shortcut translation second release stays hands-free"_s; });
        return intercept;
    }
    if (held < threshold && m_settings->tapTogglesHandsFree()) {
        m_fnTranslationGesture.releaseFirstTap(key, at, threshold);
        if (fn) {
            if (meetingGestureEnabled()
                && m_fnMeetingGesture.release(at, threshold).kind == FnMeetingGesture::Step::Kind::firstUp)
                scheduleMeetingGestureTimeout(FnTranslationGesture::interval);
            else
                commitMeetingGesture(true);
            m_fnDiagnosticDeadline = at + FnTranslationGesture::interval;
            Log::shortcut(
                [] { return u"Fn shortcut first release classified as tap; waiting for optional second press"_s; });
        }
        setHandsFree(true);
        m_overlay->setHandsFree(true);
        setStatusLine(u"Listening (hands-free) — tap "_s + m_settings->triggerKey().shortName() + u" to finish"_s);
        return intercept;
    }
    if (fn)
        Log::shortcut([] { return u"Fn shortcut first release classified as hold; finishing"_s; });
    finish(PhaseStopCause::keyUp, at);
    return intercept;
}

bool DictationController::otherKeyDown(Clock::Duration at)
{
    if (m_fnDiagnosticDeadline && *m_fnDiagnosticDeadline >= at)
        Log::shortcut([] { return u"Fn shortcut pending gesture reset by another key event"_s; });
    m_fnDiagnosticDeadline.reset();
    m_fnTranslationGesture.reset();
    const auto acted = [](DictationJob& job) {
        if (job.stage == DictationJob::Stage::recording || job.isInFlight()) {
            job.userActedSinceCapture = true;
            job.target.userActedSinceCapture = true;
        }
    };
    acted(*m_current);
    for (const auto& job : m_backgroundJobs)
        acted(*job);
    m_deliveryOnReturn->keyPressed();
    if (m_phase == Phase::recording && m_triggerHeld && (!m_handsFree || m_secondPressPending))
        cancel(u"key chord"_s);
    else
        commitMeetingGesture(true);
    return false;
}

bool DictationController::escapePressed()
{
    if (m_current->meetingTranscript && m_phase != Phase::idle)
        return false;
    m_fnTranslationGesture.reset();
    if (m_overlay->state().isCard()) {
        dismissCard();
        return true;
    }
    if (m_phase != Phase::idle) {
        cancel(u"Esc"_s);
        return true;
    }
    return false;
}

bool DictationController::monitorInterrupted()
{
    m_fnTranslationGesture.reset();
    if (m_correctionLearning)
        m_correctionLearning->cancel(LearnerCancelReason::monitor);
    if (m_phase == Phase::idle)
        return false;
    if (m_phase != Phase::recording) {
        m_triggerHeld = false;
        Log::info(u"keyboard monitor interrupted while "_s + rawValue(m_phase) + u"; the dictation keeps finishing"_s);
        return false;
    }
    if (m_handsFree) {
        m_triggerHeld = false;
        m_secondPressPending = false;
        commitMeetingGesture(true);
        Log::info(u"keyboard monitor interrupted during a hands-free recording; it keeps recording"_s);
        return false;
    }
    if (m_triggerHeld && m_heldTriggerKey && !m_seams.triggerKeyHeldReader(*m_heldTriggerKey)) {
        Log::info(u"keyboard monitor interrupted; the shortcut is no longer held, finishing"_s);
        m_triggerHeld = false;
        finish(PhaseStopCause::monitor);
        return false;
    }
    m_current->renewGeneration();
    fail(u"Recording interrupted because the desktop temporarily disabled the keyboard monitor"_s, std::nullopt, {},
         FailureClass::monitor);
    return false;
}

// At most two dictations are ever unfinished: one in the background and the new one.
bool DictationController::canStartWhileFinishing() const
{
    return (m_phase == Phase::finishing || m_phase == Phase::processing) && m_current->isInFlight() && !m_micTesting
        && int(m_backgroundJobs.size()) + 1 < maxFinishingJobs;
}

void DictationController::startWhileFinishing(DictationMode mode, bool fromConsumedShortcut)
{
    if (!canStartWhileFinishing() || (m_hotkey && m_hotkey->isChoosingShortcut()))
        return;
    const auto previous = m_current;
    if (!previous->speechStatistics)
        previous->speechStatistics = m_silenceMonitor->speechStatistics(previous->generation);
    previous->userActedSinceCapture = true;
    m_backgroundJobs.push_back(previous);
    setFinishingInBackground(int(m_backgroundJobs.size()));
    Log::info(u"back-to-back: next recording starts while the previous dictation is "_s
              + DictationJob::rawValue(previous->stage) + u" (queue="_s + QString::number(m_backgroundJobs.size())
              + u")"_s);
    beginRecording(mode, false, true, fromConsumedShortcut, false, std::nullopt);
}

void DictationController::scheduleMeetingGestureTimeout(Clock::Duration after)
{
    m_meetingGestureTimeout.cancel();
    const QUuid generation = m_current->generation;
    const FnMeetingGesture::Step step = m_fnMeetingGesture.step();
    m_meetingGestureTimeout
        = m_clock.schedule(after + gestureSlack, [this, alive = m_lifetime.watch(), generation, step] {
              if (!alive.alive() || m_current->generation != generation || m_phase != Phase::recording
                  || m_fnMeetingGesture.step() != step)
                  return;
              if (step.kind == FnMeetingGesture::Step::Kind::thirdDown)
                  finish(PhaseStopCause::handsFree);
              else
                  commitMeetingGesture(true);
          });
}

void DictationController::clearMeetingGesture()
{
    m_meetingGestureTimeout.cancel();
    m_fnMeetingGesture.reset();
}

// The pending gesture resolves into an ordinary dictation (or a translation):
// the start cue and the lowering of other audio follow, which waited for it.
void DictationController::commitMeetingGesture(bool playStartCue)
{
    if (!m_fnMeetingGesture.isPending())
        return;
    clearMeetingGesture();
    dropMeetingMicrophonePrefix();
    if (m_translating)
        commitTranslationMode();
    else
        prepareDictationCleanup();
    if (playStartCue && m_startCuePlayed) {
        if (m_phase == Phase::recording && !m_useMockSTT)
            m_seams.soundPlayer(Sounds::Kind::start);
        if (m_phase == Phase::recording)
            scheduleDuck(m_current->generation);
    }
}

void DictationController::dismissCard()
{
    m_resetWork.cancel();
    setLastError(std::nullopt);
    setStatusLine(u"Ready"_s);
    reset();
}

void DictationController::pasteLastFromShortcut()
{
    if (!canPasteLastFromShortcut()) {
        Log::info(u"paste last: shortcut ignored (nothing to paste or a dictation is in progress)"_s);
        return;
    }
    pasteLastAttempt(m_clock.uptime());
}

void DictationController::showHandle()
{
    m_overlay->setShowHandle(m_settings->showIdleHandle());
    m_overlay->setHotkeyActive(m_hotkey && m_hotkey->isRunning());
    if (m_headlessFixture)
        return;
    if (m_settings->showIdleHandle())
        m_seams.showPanel(true);
    else if (m_phase == Phase::idle)
        m_seams.showPanel(false);
}

bool DictationController::doubleTapEnabled() const
{
    return m_seams.doubleTapEnabled ? m_seams.doubleTapEnabled() : m_settings->doubleTapTranslates();
}

// The triple press needs fn as the trigger with every gesture switch on.
bool DictationController::meetingGestureEnabled() const
{
    return m_settings->triggerKey() == TriggerKey::fn && doubleTapEnabled() && m_settings->tapTogglesHandsFree()
        && m_settings->tripleTapMeeting();
}

Clock::Duration DictationController::holdThreshold() const
{
    return std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(m_settings->holdThreshold()));
}

void DictationController::logShortcutPress(const HotkeyEvent& event, Clock::Duration at) const
{
    Log::shortcut([&] {
        return u"Fn shortcut "_s + event.description() + u" t="_s + seconds3(at) + u" phase="_s + rawValue(m_phase)
            + u" handsFree="_s + word(m_handsFree) + u" translating="_s + word(m_translating) + u" doubleTap="_s
            + word(doubleTapEnabled()) + u" secondPending="_s + word(m_secondPressPending);
    });
}
