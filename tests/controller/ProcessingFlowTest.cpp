// Dictations through processing and delivery on the virtual clock: success,
// a failure at each stage, overtaken and overlapping dictations, delivery on
// return and queued cards.
#include "ProcessingFlow.h"

#include "controller/timing/DictationPhaseTrace.h"
#include "insertion/InsertionError.h"
#include "product/LLMError.h"
#include "product/STTError.h"
#include "stt/DurableSTTSession.h"

#include "cleanup/ScriptedLLMClient.h"
#include "support/EventLoopPump.h"
#include "support/TextTestPrinters.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

TEST_F(ProcessingFlow, ASuccessfulDictationIsTypedAndItsRecordingDeleted)
{
    const auto job = dictate(DictationMode::verbatim, u"hello world"_s);
    ASSERT_TRUE(settled(job));
    EXPECT_EQ(typed, QStringList{u"hello world"_s});
    EXPECT_EQ(controller->lastInserted(), u"hello world"_s);
    EXPECT_EQ(controller->overlay().state(), OverlayState::success());
    EXPECT_EQ(controller->statusLine(), u"Test complete — 11 characters ready; nothing typed"_s);
    EXPECT_FALSE(controller->recoveryAvailable());
    EXPECT_TRUE(QDir(h.recoveryRoot.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    h.clock.advance(700ms);
    EXPECT_EQ(controller->overlay().state(), OverlayState::idle());
}

TEST_F(ProcessingFlow, AFailureAtEachStageKeepsTheRecordingAndShowsItsCard)
{
    struct Case {
        const char* name;
        DictationMode mode;
        bool translating;
        std::optional<ScriptedReply> modelReply;
        bool insertionFails;
        OverlayState::Kind shown;
        QString title;
        bool typed;
    };
    const auto down = std::make_exception_ptr(LLMError::http(500, u"down"_s));
    const Case cases[] = {
        {"cleanup fails", DictationMode::clean, false, ScriptedReply::failure(down), false, OverlayState::Kind::error,
         u"Text ready — recording saved"_s, true},
        {"translation fails", DictationMode::clean, true, ScriptedReply::failure(down), false,
         OverlayState::Kind::error, u"Text ready — recording saved"_s, true},
        // Words in, nothing out: the original is typed and the recording kept.
        {"translation comes back empty", DictationMode::verbatim, true, ScriptedReply::answer(u" "_s), false,
         OverlayState::Kind::error, u"Text ready — recording saved"_s, true},
        {"insertion fails", DictationMode::verbatim, false, std::nullopt, true, OverlayState::Kind::result, QString(),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        typed.clear();
        if (c.modelReply)
            model = [reply = *c.modelReply](const ScriptedCall&) { return reply; };
        insert = [fails = c.insertionFails](const QString& text) {
            if (fails)
                throw InsertionError::targetChanged();
            return text;
        };
        const auto job = dictate(c.mode, u"we meet at noon"_s, c.translating);
        const QString folder = *job->recording->recoveryURL();
        ASSERT_TRUE(settled(job));
        EXPECT_EQ(!typed.isEmpty(), c.typed);
        EXPECT_EQ(controller->overlay().state().kind(), c.shown);
        if (c.shown == OverlayState::Kind::error) {
            EXPECT_EQ(controller->overlay().state().text(), c.title);
            EXPECT_TRUE(controller->overlay().state().message().endsWith(DictationController::savedRecordingNote()))
                << controller->overlay().state().message().toStdString();
        } else {
            EXPECT_EQ(controller->overlay().state(), OverlayState::result(u"we meet at noon"_s));
            EXPECT_EQ(controller->overlay().statusDetail(), InsertionError::targetChanged().userText());
        }
        EXPECT_TRUE(controller->recoveryRecordingURLs().contains(folder))
            << "the recording stays for Retry: " << folder.toStdString() << " in "
            << controller->recoveryRecordingURLs().join(u' ').toStdString() << " on disk "
            << QDir(h.recoveryRoot.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).join(u' ').toStdString();
        EXPECT_TRUE(controller->overlay().canRetry());
        controller->overlay().onDismiss();
        ASSERT_EQ(controller->phase(), DictationController::Phase::idle);
        // A dismissed copy card of a complete recording lets it go: its text was shown.
        EXPECT_EQ(controller->recoveryRecordingURLs().contains(folder), c.shown == OverlayState::Kind::error);
        controller->discardRecovery();
    }
}

TEST_F(ProcessingFlow, AFailingRecordingShowsTheSavedRecordingCard)
{
    controller->start(DictationMode::verbatim);
    const auto job = controller->currentJob();
    ASSERT_TRUE(runUntil([&] { return job->recording && job->recording->recoveryURL(); }));
    controller->fail(u"Network error; your recording is saved."_s);
    EXPECT_EQ(controller->overlay().state(),
              OverlayState::error(u"Recording saved"_s, u"Network error. Your recording is saved — press Retry."_s));
    EXPECT_TRUE(controller->recoveryAvailable());
    EXPECT_TRUE(controller->overlay().canRetry());
}

TEST_F(ProcessingFlow, AnOvertakenDictationGoesToACopyCardInsteadOfBeingTyped)
{
    const auto job = dictate(DictationMode::verbatim, u"earlier words"_s);
    controller->noteInsertion(42, job->sequence + 1); // a later dictation was typed into the same app
    ASSERT_TRUE(settled(job));
    EXPECT_TRUE(typed.isEmpty());
    EXPECT_EQ(controller->overlay().state(), OverlayState::result(u"earlier words"_s));
    EXPECT_EQ(controller->overlay().statusDetail(), DictationController::overtakenCardReason());
    EXPECT_NE(controller->lastInserted(), u"earlier words"_s);
}

TEST_F(ProcessingFlow, TextForAnApplicationTheUserLeftIsTypedWhenTheyReturn)
{
    int attempts = 0;
    insert = [&attempts](const QString& text) -> QString {
        if (++attempts == 1)
            throw InsertionError::applicationChanged(u"Editor"_s, u"Browser"_s);
        return text;
    };
    const auto job = dictate(DictationMode::verbatim, u"see you soon"_s);
    ASSERT_TRUE(settled(job));
    EXPECT_EQ(controller->overlay().state(), OverlayState::result(u"see you soon"_s));
    EXPECT_TRUE(controller->overlay().statusDetail().startsWith(u"You switched to Browser"_s));
    EXPECT_TRUE(controller->deliveryOnReturn().isArmed());
    EXPECT_TRUE(typed.isEmpty());

    frontmost = 42;
    emit h.workspace.applicationActivated(42);
    ASSERT_TRUE(runUntil([&] { return !typed.isEmpty(); }));
    EXPECT_EQ(typed, QStringList{u"see you soon"_s});
    EXPECT_EQ(controller->overlay().state(), OverlayState::success());
    EXPECT_EQ(controller->statusLine(), u"Sent 12 characters to Editor when you returned"_s);
    EXPECT_FALSE(controller->deliveryOnReturn().isArmed());
    EXPECT_EQ(controller->insertionOrder().lastTyped(42), job->sequence);
}

TEST_F(ProcessingFlow, QueuedCardsWaitForTheBarAndShowInSpokenOrder)
{
    controller->start(DictationMode::verbatim); // the bar is busy
    for (int sequence : {5, 3, 4}) {
        QueuedDictationCard card;
        card.sequence = sequence;
        card.state = OverlayState::result(QString::number(sequence));
        card.reason = u"reason"_s;
        card.statusLine = u"Text ready to copy"_s;
        controller->enqueueCard(card);
    }
    EXPECT_EQ(controller->queuedCards().size(), 3u);
    controller->cancel(u"Esc"_s);
    QStringList shown;
    for (int i = 0; i < 3; ++i) {
        shown.append(controller->overlay().state().text());
        controller->overlay().onDismiss();
    }
    EXPECT_EQ(shown, (QStringList{u"3"_s, u"4"_s, u"5"_s}));
    EXPECT_EQ(controller->overlay().state(), OverlayState::idle());
}

TEST_F(ProcessingFlow, OverlappingDictationsAreTypedInTheOrderTheyWereSpoken)
{
    controller->start(DictationMode::verbatim);
    const auto first = controller->currentJob();
    ASSERT_TRUE(runUntil([&] { return first->recording && first->recording->recoveryURL(); }));
    controller->finish(PhaseStopCause::keyUp);
    const auto firstProvider = h.sessions.last();

    controller->startWhileFinishing(DictationMode::verbatim, false);
    const auto second = controller->currentJob();
    ASSERT_NE(second, first);
    ASSERT_TRUE(runUntil([&] { return second->recording && second->recording->recoveryURL(); }));
    controller->finish(PhaseStopCause::keyUp);
    h.sessions.last()->answer(u"second"_s);

    // The later dictation is ready first and waits for its turn.
    h.clock.advance(2s);
    ASSERT_TRUE(runUntil([&] { return second->stage == DictationJob::Stage::processing; }));
    EXPECT_TRUE(typed.isEmpty());
    EXPECT_EQ(controller->overlay().statusDetail(), DictationController::previousDictationHint());

    firstProvider->answer(u"first"_s);
    ASSERT_TRUE(settled(second));
    EXPECT_EQ(typed, (QStringList{u"first"_s, u"second"_s}));
    EXPECT_EQ(first->stage, DictationJob::Stage::settled);
    EXPECT_TRUE(controller->queuedCards().empty());
    EXPECT_EQ(controller->insertionOrder().lastTyped(42), second->sequence);
}

TEST_F(ProcessingFlow, ThreeDictationsInAChainAreTypedInTheOrderTheyWereSpoken)
{
    const auto recordBehind = [&] {
        controller->startWhileFinishing(DictationMode::verbatim, false);
        const auto job = controller->currentJob();
        EXPECT_TRUE(runUntil([&] { return job->recording && job->recording->recoveryURL(); }));
        controller->finish(PhaseStopCause::keyUp);
        return std::pair(job, h.sessions.last());
    };
    controller->start(DictationMode::verbatim);
    const auto first = controller->currentJob();
    ASSERT_TRUE(runUntil([&] { return first->recording && first->recording->recoveryURL(); }));
    controller->finish(PhaseStopCause::keyUp);
    const auto firstProvider = h.sessions.last();
    const auto secondProvider = recordBehind().second;
    EXPECT_FALSE(controller->canStartWhileFinishing()) << "never three unfinished dictations";

    firstProvider->answer(u"first"_s);
    ASSERT_TRUE(settled(first));
    EXPECT_EQ(typed, QStringList{u"first"_s});

    // The second still finishes; the third starts behind it and is ready first.
    const auto thirdRun = recordBehind();
    const std::shared_ptr<DictationJob> third = thirdRun.first;
    thirdRun.second->answer(u"third"_s);
    ASSERT_TRUE(runUntil([&] { return third->stage == DictationJob::Stage::processing; }));
    h.clock.advance(2s);
    EXPECT_EQ(typed, QStringList{u"first"_s});

    secondProvider->answer(u"second"_s);
    ASSERT_TRUE(settled(third));
    EXPECT_EQ(typed, (QStringList{u"first"_s, u"second"_s, u"third"_s}));
    EXPECT_EQ(controller->insertionOrder().lastTyped(42), third->sequence);
}

TEST_F(ProcessingFlow, ALaterDictationOvertakesOneStuckRecoveringAndTheEarlyTextWaitsOnACard)
{
    struct ShortRecoveringWait {
        Clock::Duration kept = std::exchange(DictationController::recoveringWaitLimit, 300ms);
        ~ShortRecoveringWait() { DictationController::recoveringWaitLimit = kept; }
    } shortWait;
    controller->start(DictationMode::verbatim);
    const auto first = controller->currentJob();
    ASSERT_TRUE(runUntil([&] { return first->recording && first->recording->recoveryURL(); }));
    controller->finish(PhaseStopCause::keyUp);
    // Its connection drops after release: the saved audio is replayed to a new one.
    h.sessions.last()->fail(std::make_exception_ptr(STTError::connection(u"dropped"_s)));
    ASSERT_TRUE(runUntil([&] { return first->isRecoveringTranscript(); }));
    const auto replay = h.sessions.last();

    controller->startWhileFinishing(DictationMode::verbatim, false);
    const auto second = controller->currentJob();
    ASSERT_TRUE(runUntil([&] { return second->recording && second->recording->recoveryURL(); }));
    controller->finish(PhaseStopCause::keyUp);
    h.sessions.last()->answer(u"second"_s);
    ASSERT_TRUE(settled(second));
    EXPECT_EQ(typed, QStringList{u"second"_s});
    EXPECT_TRUE(first->overtaken);

    replay->answer(u"first"_s);
    ASSERT_TRUE(settled(first));
    EXPECT_EQ(typed, QStringList{u"second"_s}) << "never typed after a later dictation into the same app";
    ASSERT_TRUE(runUntil([&] { return controller->overlay().state().kind() == OverlayState::Kind::result; }));
    EXPECT_EQ(controller->overlay().state(), OverlayState::result(u"first"_s));
    EXPECT_EQ(controller->overlay().statusDetail(), DictationController::overtakenCardReason());

    // A third dictation after the card is dismissed is typed as usual.
    controller->overlay().onDismiss();
    const auto third = dictate(DictationMode::verbatim, u"third"_s);
    ASSERT_TRUE(settled(third));
    EXPECT_EQ(typed, (QStringList{u"second"_s, u"third"_s}));
}
