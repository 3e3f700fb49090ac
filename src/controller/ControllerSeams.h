#pragma once
// Every platform facility the dictation controller reaches, as a replaceable
// function value or object. A seam left empty when the controller is made
// gets its live value from the controller (see DictationController's
// constructor), except the ones documented as "absent by default", whose
// absence itself means something. The application replaces a few afterwards
// (the ducker, the learned vocabulary, usage); suites replace them all, so
// they run without a microphone, a network, accessibility or a screen.
//
// Called on the main thread unless noted.
#include "cleanup/pipeline/CleanupOutcome.h"
#include "core/time/Clock.h"
#include "insertion/InsertionReceipt.h"
#include "insertion/InsertionTarget.h"
#include "insertion/WatchDelivery.h"
#include "learning/vocabulary/LearnedVocabulary.h"

#include <QByteArray>
#include <QDateTime>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>

class AudioDucking;
class DurableSTTSession;
class LLMClient;
class PhaseClock;
class STTSession;
class TriggerKey;
class VynDeciding;

struct ControllerSeams {
    // Shows (true) or hides (false) the overlay panel; live: the controller's presenter.
    std::function<void(bool shown)> showPanel;
    // Absent by default. When present it makes every recording's session, and
    // the live account checks and network monitor are left out.
    std::function<std::shared_ptr<STTSession>()> sessionFactory;
    // Lowers other audio while recording; live: leaves the volume alone until
    // the application installs the system ducker.
    std::shared_ptr<AudioDucking> audioDucker;
    // Absent by default: replaces the setting "doubleTapTranslates".
    std::function<bool()> doubleTapEnabled;
    // Absent by default: the model client of cleanup instead of the factory's.
    std::shared_ptr<LLMClient> cleanupClient;
    // Absent by default: replaces the setting "rewritePromptOverride".
    std::function<QString()> rewritePromptReader;
    // Absent by default: opens a saved recording for replay.
    std::function<std::shared_ptr<DurableSTTSession>(const QString& folder)> recoveryFactory;
    // The key-down read of the insertion target (run off the main thread).
    std::function<InsertionTarget()> targetReader;
    // The injected reader itself, for delivery-time checks; absent in production.
    std::function<InsertionTarget()> insertionTargetReader;
    // Adds field context and window context (off the main thread); absent
    // when a reader was injected.
    std::function<InsertionTarget(InsertionTarget)> targetEnricher;
    std::function<InsertionTarget(InsertionTarget)> targetWindowContextReader;
    // The frontmost application at the press: process, bundle and name only.
    std::function<InsertionTarget()> initialApplicationReader;
    // Absent by default: performs the insertion instead of the text inserter
    // (text, target, dry run) and returns the text as inserted.
    std::function<QString(const QString& text, const InsertionTarget& target, bool dryRun)> insertionHandler;
    // Writes plain text to the clipboard; whether it worked.
    std::function<bool(const QString&)> clipboardWriter;
    std::function<std::optional<qint32>()> frontmostPIDReader;
    // Whether a trigger is physically held.
    std::function<bool(const TriggerKey&)> triggerKeyHeldReader;
    // The modifier keys held now (TriggerKey's flag bits).
    std::function<quint64()> modifierFlagsReader;
    std::function<std::optional<QString>()> frontmostBundleIDReader;
    // Time until the previous paste has been read.
    std::function<Clock::Duration()> pasteSettleRemaining;
    // The text the paste-last shortcut falls back to.
    std::function<std::optional<QString>()> historyLastText;
    // Absent by default: the synthetic waveform of a mock recording, a sample
    // in [-1, 1] at a time in seconds.
    std::function<double(double)> mockAudioSignal;
    std::optional<bool> warmEligibilityOverride;
    std::optional<bool> pasteLastEnabledOverride;
    // The clock of the jobs' phase traces; the shared one when absent.
    PhaseClock* phaseClock = nullptr;
    // Receives each finished phase-timing line; live: the info log.
    std::function<void(const QString&)> phaseTraceSink;
    // Absent by default: the rewrite-check decider of each new job.
    std::function<std::shared_ptr<VynDeciding>()> vynResolver;
    // Read at every job start; live: empty until the application installs the store.
    std::function<LearnedVocabulary()> learnedVocabularyReader;
    std::function<void(const QStringList&)> sessionKeywordsObserver;
    std::function<std::optional<InsertionReceipt>(const QString&, const InsertionTarget&)> injectedDeliveryReceipt;
    std::function<std::optional<WatchDelivery>(const QString&, const InsertionTarget&)> injectedWatchDelivery;
    std::function<QDateTime()> learnedNoticeClock;
    std::function<std::optional<QRectF>()> learnedNoticeScreen;
    std::function<void(const QString&)> onStableText;
    std::function<void(const CleanupPipeline::Outcome&)> cleanupOutcomeObserver;

    // The meeting side; absent until the application's meeting coordinator installs them.
    std::function<bool()> meetingShortcutWillStart;
    using MeetingAudioSealed = std::function<void(const std::optional<QString>& audioFile, double sampleRate)>;
    std::function<MeetingAudioSealed(const QUuid&)> meetingCaptureDidStart;
    std::function<void(const QUuid&, bool drain, bool interrupted)> meetingCaptureDidStop;
    std::function<void(const QUuid&)> meetingCaptureDidDiscard;
    std::function<void()> meetingCaptureWillTerminate;
    std::function<bool(const QUuid&, const QString&)> meetingTranscriptDidFinish;
    std::function<void(const QUuid&)> meetingTranscriptDidFail;
    // Each microphone frame of a meeting (capture thread): id, PCM, rate, start time.
    std::function<void(const QUuid&, const QByteArray&, double, double)> meetingMicrophoneFrame;
};
