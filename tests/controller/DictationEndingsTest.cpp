// How dictations end when nothing is typed, on the virtual clock with durable
// recordings on disk: system sleep, an empty result, a cancel at each stage,
// a failed transcription; what the bar shows, which recordings stay for
// Retry, and the one "Phase timing" line each dictation leaves.
#include "ProcessingFlow.h"

#include "controller/timing/DictationPhaseTrace.h"
#include "controller/timing/PhaseSleepEpoch.h"
#include "product/STTError.h"
#include "support/TextTestPrinters.h"
#include "trigger/HotkeyEvent.h"
#include "trigger/HotkeyMonitor.h"

#include <QDir>
#include <QRegularExpression>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Phase = DictationController::Phase;
using Stage = DictationJob::Stage;

namespace {

struct DictationEndings : ProcessingFlow {
    // Starts a recording and waits until its audio is on disk.
    std::shared_ptr<DictationJob> record(DictationMode mode = DictationMode::verbatim)
    {
        controller->start(mode);
        const auto job = controller->currentJob();
        EXPECT_TRUE(runUntil([&] { return job->recording && job->recording->recoveryURL(); }));
        return job;
    }

    std::shared_ptr<DictationJob> recordBehind(const std::shared_ptr<DictationJob>& earlier)
    {
        controller->startWhileFinishing(DictationMode::verbatim, false);
        const auto job = controller->currentJob();
        EXPECT_NE(job, earlier);
        EXPECT_TRUE(runUntil([&] { return job->recording && job->recording->recoveryURL(); }));
        return job;
    }

    bool kept(const QString& folder) { return controller->recoveryRecordingURLs().contains(folder); }

    // The outcome words of the phase-timing lines written so far; each line
    // must be whole.
    QStringList outcomes() const
    {
        const QRegularExpression pattern(DictationPhaseTrace::linePattern);
        const QRegularExpression outcome(u" outcome=(\\S+)"_s);
        QStringList words;
        for (const QString& line : h.traceLines) {
            EXPECT_TRUE(pattern.match(line).hasMatch()) << line.toStdString();
            words.append(outcome.match(line).captured(1));
        }
        return words;
    }
};

const QString sleepMessage = u"Recording interrupted because the computer went to sleep."_s;

}

TEST_F(DictationEndings, SleepEndsEveryDictationInFlightAndKeepsItsRecording)
{
    const auto first = record();
    const QString firstFolder = *first->recording->recoveryURL();
    controller->finish(PhaseStopCause::keyUp);
    const auto firstProvider = h.sessions.last();
    const auto second = recordBehind(first);
    const QString secondFolder = *second->recording->recoveryURL();
    const auto epoch = PhaseSleepEpoch::current();

    controller->handleSystemSleep();

    EXPECT_EQ(PhaseSleepEpoch::current(), epoch + 1);
    EXPECT_EQ(controller->phase(), Phase::idle);
    EXPECT_EQ(first->stage, Stage::settled);
    EXPECT_EQ(second->stage, Stage::settled);
    const QString saved = sleepMessage + u" "_s + DictationController::savedRecordingNote();
    // The recording on the bar fails in front; the earlier one waits as a card behind it.
    EXPECT_EQ(controller->overlay().state(), OverlayState::error(u"Recording saved"_s, saved));
    EXPECT_TRUE(controller->overlay().canRetry());
    ASSERT_EQ(controller->queuedCards().size(), 1u);
    EXPECT_EQ(controller->queuedCards().front().sequence, first->sequence);
    EXPECT_EQ(controller->queuedCards().front().state, OverlayState::error(u"Recording saved"_s, saved));
    EXPECT_TRUE(kept(firstFolder));
    EXPECT_TRUE(kept(secondFolder));
    EXPECT_EQ(outcomes(), (QStringList{u"interrupted-sleep"_s, u"interrupted-sleep"_s}));
    EXPECT_EQ(h.cues.back(), Sounds::Kind::error);

    // A transcript that arrives after the wake reaches nothing.
    firstProvider->answer(u"late words"_s);
    h.clock.advance(1s);
    EXPECT_TRUE(typed.isEmpty());
    EXPECT_EQ(h.traceLines.size(), 2u);

    // Dismissing the front card shows the earlier dictation's; sleeping while
    // idle only starts a new epoch.
    controller->overlay().onDismiss();
    EXPECT_EQ(controller->overlay().state(), OverlayState::error(u"Recording saved"_s, saved));
    controller->overlay().onDismiss();
    EXPECT_EQ(controller->overlay().state(), OverlayState::idle());
    controller->handleSystemSleep();
    EXPECT_EQ(PhaseSleepEpoch::current(), epoch + 2);
    EXPECT_EQ(controller->overlay().state(), OverlayState::idle());
    EXPECT_EQ(h.traceLines.size(), 2u);
}

TEST_F(DictationEndings, AnEmptyResultShowsTheNoticeFromThreeHundredMillisecondsOfSpeech)
{
    struct Case {
        long long audibleMilliseconds;
        bool notice;
    };
    for (const Case c : {Case{299, false}, Case{300, true}}) {
        SCOPED_TRACE(c.audibleMilliseconds);
        h.traceLines.clear();
        const auto job = record();
        const QString folder = *job->recording->recoveryURL();
        job->speechStatistics = AudioSilenceMonitor::SpeechStatistics{c.audibleMilliseconds, -30};
        controller->finish(PhaseStopCause::keyUp);
        h.sessions.last()->answer(u" \n"_s);
        ASSERT_TRUE(settled(job));
        EXPECT_TRUE(typed.isEmpty());
        EXPECT_EQ(outcomes(), QStringList{u"empty"_s});
        if (c.notice) {
            EXPECT_EQ(controller->overlay().state(), OverlayState::notice(DictationController::emptyResultNotice()));
            EXPECT_TRUE(kept(folder)) << "kept for a manual Retry";
            h.clock.advance(2199ms);
            EXPECT_NE(controller->overlay().state(), OverlayState::idle());
            h.clock.advance(1ms);
        } else {
            EXPECT_FALSE(kept(folder));
            EXPECT_TRUE(runUntil([&] { return !QDir(folder).exists(); }));
        }
        EXPECT_EQ(controller->overlay().state(), OverlayState::idle());
        EXPECT_EQ(controller->phase(), Phase::idle);
        controller->discardRecovery();
    }
}

TEST_F(DictationEndings, ACancelAtEachStageTypesNothingAndKeepsOnlyARecordingWaitingBehindAnother)
{
    struct Case {
        const char* name;
        Stage stage; // where the cancel comes
        bool behindAnEarlierDictation;
        bool recordingKept;
    };
    const Case cases[] = {
        {"while recording", Stage::recording, false, false},
        {"while finishing", Stage::finishing, false, false},
        {"while processing", Stage::processing, false, false},
        {"while recording behind an earlier one", Stage::recording, true, false},
        {"while processing behind an earlier one", Stage::processing, true, true},
    };
    // The model never answers, so a clean dictation stays in processing.
    model = [](const ScriptedCall&) { return ScriptedReply::silence(); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.traceLines.clear();
        typed.clear();
        std::shared_ptr<DictationJob> earlier;
        std::shared_ptr<ScriptedSTTSession> earlierProvider;
        if (c.behindAnEarlierDictation) {
            earlier = record(DictationMode::verbatim);
            controller->finish(PhaseStopCause::keyUp);
            earlierProvider = h.sessions.last();
        }
        const auto job = c.behindAnEarlierDictation ? recordBehind(earlier) : record(DictationMode::clean);
        const QString folder = *job->recording->recoveryURL();
        if (c.stage != Stage::recording)
            controller->finish(PhaseStopCause::keyUp);
        if (c.stage == Stage::processing) {
            h.sessions.last()->answer(u"we meet at noon"_s);
            ASSERT_TRUE(runUntil([&] { return job->stage == Stage::processing; }));
        }

        controller->cancel(u"Esc"_s);
        EXPECT_EQ(job->stage, Stage::settled);
        EXPECT_EQ(outcomes(), QStringList{u"cancelled-escape"_s});
        EXPECT_EQ(kept(folder), c.recordingKept);
        if (earlier) {
            // The earlier dictation is back on the bar, and still finishes.
            EXPECT_EQ(controller->currentJob(), earlier);
            EXPECT_EQ(controller->phase(), Phase::finishing);
            earlierProvider->answer(u"earlier words"_s);
            ASSERT_TRUE(settled(earlier));
            EXPECT_EQ(typed, QStringList{u"earlier words"_s});
        } else {
            h.clock.advance(10s);
            EXPECT_TRUE(typed.isEmpty());
        }
        EXPECT_EQ(h.traceLines.size(), earlier ? 2u : 1u) << "one line per dictation";
        h.clock.advance(1s);
        controller->discardRecovery();
    }
}

TEST_F(DictationEndings, AFailedTranscriptionKeepsTheRecordingAndNamesTheProvidersRefusal)
{
    const auto job = record();
    const QString folder = *job->recording->recoveryURL();
    controller->finish(PhaseStopCause::keyUp);
    const QString refusal = u"Your OpenAI account has no credit left."_s;
    h.sessions.last()->fail(std::make_exception_ptr(STTError::server(refusal)));
    ASSERT_TRUE(settled(job));
    EXPECT_EQ(controller->overlay().state().kind(), OverlayState::Kind::error);
    EXPECT_EQ(controller->overlay().state().text(), u"Recording saved"_s);
    EXPECT_TRUE(controller->overlay().state().message().endsWith(DictationController::savedRecordingNote()));
    EXPECT_TRUE(kept(folder));
    EXPECT_TRUE(controller->overlay().canRetry());
    EXPECT_EQ(outcomes(), QStringList{u"failed-stt"_s});
    EXPECT_EQ(controller->providerNotice(), refusal);
}

// The trigger-key monitor hears other keys while a card or a dictation is on
// the bar, so that Escape can dismiss or cancel it; not while idle.
TEST_F(DictationEndings, KeyPressesReachTheControllerWhileACardOrADictationIsOnTheBar)
{
    HotkeyMonitor::Dependencies dependencies;
    dependencies.clock = &h.clock;
    dependencies.accessibilityGranted = [] { return true; };
    dependencies.enqueue = [](HotkeyMonitor::Work work) { work(); };
    HotkeyMonitor monitor(dependencies);
    controller->setHotkey(&monitor);

    const auto first = record();
    EXPECT_TRUE(monitor.wantsKeyDowns());
    controller->finish(PhaseStopCause::keyUp);
    recordBehind(first);
    controller->fail(u"The microphone went away."_s);
    EXPECT_EQ(controller->overlay().state().kind(), OverlayState::Kind::error);
    EXPECT_TRUE(monitor.wantsKeyDowns()) << "a card takes Escape";

    // Escape dismisses the card and hands the bar back to the earlier
    // dictation, which still hears keys.
    EXPECT_TRUE(controller->handleHotkey(HotkeyEvent::escape(), h.clock.uptime()));
    EXPECT_EQ(controller->currentJob(), first);
    EXPECT_EQ(controller->phase(), Phase::finishing);
    EXPECT_EQ(controller->statusLine(), u"Transcribing…"_s);
    EXPECT_TRUE(controller->overlay().statusDetail().isEmpty());
    EXPECT_TRUE(monitor.wantsKeyDowns());

    EXPECT_TRUE(controller->handleHotkey(HotkeyEvent::escape(), h.clock.uptime())) << "Escape cancels it";
    EXPECT_EQ(controller->overlay().state(), OverlayState::idle());
    EXPECT_FALSE(monitor.wantsKeyDowns());
    EXPECT_FALSE(controller->handleHotkey(HotkeyEvent::escape(), h.clock.uptime())) << "idle: Escape passes";
    controller->setHotkey(nullptr);
}

// A dictation that fails while the fn press may still become a meeting
// transcript ends without the error cue, as it began without the start cue.
TEST_F(DictationEndings, AFailureBeforeTheMeetingGestureIsDecidedHasNoErrorCue)
{
    struct Case {
        const char* name;
        bool gesturePending;
    };
    for (const Case c : {Case{"pending", true}, Case{"decided", false}}) {
        SCOPED_TRACE(c.name);
        h.cues.clear();
        h.clock.advance(1s);
        controller->handleHotkey(HotkeyEvent::triggerDown(TriggerKey::fn), h.clock.uptime());
        ASSERT_EQ(controller->phase(), Phase::recording);
        if (!c.gesturePending)
            h.clock.advance(500ms); // the hold threshold passed: the gesture is decided
        controller->fail(u"The microphone went away."_s);
        EXPECT_EQ(controller->overlay().state().kind(), OverlayState::Kind::error);
        EXPECT_EQ(std::count(h.cues.begin(), h.cues.end(), Sounds::Kind::error), c.gesturePending ? 0 : 1);
        controller->overlay().onDismiss();
        controller->handleHotkey(HotkeyEvent::triggerUp(TriggerKey::fn), h.clock.uptime());
        h.clock.advance(1s);
        EXPECT_EQ(controller->phase(), Phase::idle);
    }
}

// Words in, nothing out: a transcript that cleanup reduces to nothing ends
// quietly, but its recording stays for a retry.
TEST_F(DictationEndings, ATranscriptCleanedToNothingEndsQuietlyAndKeepsItsRecording)
{
    const auto job = record(DictationMode::light);
    const QString folder = *job->recording->recoveryURL();
    controller->finish(PhaseStopCause::keyUp);
    h.sessions.last()->answer(u"um, uh"_s);
    ASSERT_TRUE(settled(job));
    EXPECT_TRUE(typed.isEmpty());
    EXPECT_EQ(outcomes(), QStringList{u"empty"_s});
    EXPECT_EQ(controller->overlay().state(), OverlayState::idle());
    EXPECT_TRUE(kept(folder));
}
