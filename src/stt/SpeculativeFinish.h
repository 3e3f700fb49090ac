#pragma once
// The shadow work of one recording. A second provider session hears the
// audio after the last commit and is asked to finish early, at a pause, so
// that a release after that pause can be answered by its guess instead of by
// a wait for the provider. This keeps that audio, the shadow attempt, the
// decisions of when to start and commit one, and the counts a recording
// reports; the durable session decides what the guess is used for.
#include "stt/DurableSection.h"
#include "stt/STTResult.h"
#include "stt/STTSession.h"

#include "audio/PCMTiming.h"

#include "core/time/Clock.h"

#include <QByteArray>
#include <QString>
#include <QUuid>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class SpeculativeFinish {
public:
    struct Options {
        // A shadow is committed only after this much quiet...
        Clock::Duration pause = std::chrono::milliseconds(600);
        // ...after at least this much speech since the last commit.
        Clock::Duration speech = std::chrono::milliseconds(600);
        // Held audio longer than this is not guessed at.
        Clock::Duration maximum = std::chrono::seconds(20);
        // A shadow starts once this much audio follows the last commit.
        Clock::Duration minimumStart = std::chrono::milliseconds(500);
        // Guessed audio stays within this multiple of the recording.
        double budgetFactor = 3.0;
        // How long a release after soft commits waits for the guess.
        Clock::Duration wait = std::chrono::seconds(1);
        // How long a failed main commit waits for a racing guess.
        Clock::Duration racingGuessWait = std::chrono::seconds(3);
    };

    struct Attempt {
        QUuid id = QUuid::createUuid();
        std::shared_ptr<STTSession> session;
        int section = 0;
        // Audio since the last commit when the shadow was committed.
        qint64 coveredBytes = 0;
        int windowMark = 0;
        // Audio the shadow was given when it started.
        qint64 startBytes = 0;
        bool committed = false;
        Clock::Duration committedAt{};
        std::optional<STTResult> result;
        bool released = false;
        // The main provider was finished too; whichever answers first is used.
        bool racing = false;
        std::optional<DurableSection::Failure> mainFailure;
    };

    struct Stats {
        int launched = 0;
        int discarded = 0;
        qint64 guessedBytes = 0;
        qint64 shadowSentBytes = 0;
        bool used = false;
        bool shadowFailed = false;
    };

    SpeculativeFinish(PCMTiming timing, Options options);

    const Options& options() const { return m_options; }
    const std::shared_ptr<Attempt>& current() const { return m_current; }
    const Stats& stats() const { return m_stats; }
    bool failed() const { return m_stats.shadowFailed; }

    // Audio after the last commit: kept for the next shadow and sent on to an
    // uncommitted one.
    void hold(const QByteArray& pcm);
    const QByteArray& held() const { return m_held; }
    void clearHeld() { m_held.clear(); }
    bool heldTooLong() const;

    bool withinBudget(qint64 totalBytes) const;
    // Whether a new shadow should start now.
    bool wantsShadow(qint64 bytesSinceCommit, qint64 totalBytes) const;
    // Whether the running, uncommitted shadow has heard enough to be finished.
    bool readyToCommit(qint64 bytesSinceCommit, qint64 totalBytes, qint64 speechSamples) const;
    bool pauseLongEnough(qint64 pauseSamples) const;

    // Starts `shadow` for `section` and gives it the held audio; `wire` sees
    // the attempt before the shadow connects.
    std::shared_ptr<Attempt> start(std::shared_ptr<STTSession> shadow, int section,
                                   const std::function<void(const std::shared_ptr<Attempt>&)>& wire = {});
    // Asks the current shadow to finish, after `paddingBytes` of silence.
    void commit(qint64 bytesSinceCommit, int windowMark, Clock::Duration now, qint64 paddingBytes);
    // Cancels the current shadow; true when it had been committed (and so counts as discarded).
    bool discard();
    // Takes the current attempt away without cancelling it.
    std::shared_ptr<Attempt> take();
    // Turns shadows off for the recording; true the first time.
    bool turnOff();
    // Back on after a reconnect; true when it had been off.
    bool turnOn();
    void noteUsed() { m_stats.used = true; }

private:
    PCMTiming m_timing;
    Options m_options;
    QByteArray m_held;
    std::shared_ptr<Attempt> m_current;
    Stats m_stats;
};
