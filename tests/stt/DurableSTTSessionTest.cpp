#include "ScriptedSTTSession.h"
#include "TestLogFolder.h"

#include "stt/DurableSTTSession.h"

#include "audio/RecordingArchive.h"
#include "core/time/VirtualClock.h"
#include "product/STTError.h"
#include "product/WebSocketHandshakeError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr double rate = 16000;
constexpr qint64 second = 32000; // bytes of one second at 16 kHz
constexpr qint64 sectionBytes = 60 * second;

// Speech-like sound: 200 ms loud, 100 ms soft, so the tracker's noise floor
// stays below it (a steady sound would become the floor itself).
QByteArray speech(double seconds)
{
    const qsizetype samples = qsizetype(seconds * rate);
    QByteArray pcm(samples * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < samples; ++i) {
        const qint16 amplitude = (i % 4800) < 3200 ? 3000 : 300;
        qToLittleEndian(qint16(i % 2 ? amplitude : -amplitude), pcm.data() + 2 * i);
    }
    return pcm;
}

// A steady low hiss, never speech.
QByteArray hiss(double seconds)
{
    const qsizetype samples = qsizetype(seconds * rate);
    QByteArray pcm(samples * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < samples; ++i)
        qToLittleEndian(qint16(i % 2 ? 20 : -20), pcm.data() + 2 * i);
    return pcm;
}

QByteArray silence(double seconds)
{
    return QByteArray(qsizetype(seconds * rate) * 2, '\0');
}

int occurrences(const QByteArray& text, const QByteArray& part)
{
    return int(text.count(part));
}

std::exception_ptr connectionLost()
{
    return std::make_exception_ptr(STTError::connection(u"socket closed"_s));
}

QString userText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const AppError& e) {
        return e.userText();
    } catch (...) {
    }
    return {};
}

class DurableSTTSessionTest : public ::testing::Test {
protected:
    struct Recorder {
        std::vector<STTResult> finals;
        QStringList partials;
        QStringList progress;
        QStringList stables;
        std::vector<TentativeTranscriptEvent> tentative;
    };

    void SetUp() override { markLog(); }

    QString root() const { return m_dir.path() + u"/Recovery"_s; }

    // What was logged since the test (or the last mark) began; the log is
    // one file for the whole process.
    void markLog() { m_logStart = TestLogFolder::contents().size(); }
    QByteArray log() const { return TestLogFolder::contents().mid(m_logStart); }

    void make(ScriptedSTTSession::Options options = {}, QString archiveRoot = {})
    {
        factory.setOptions(options);
        first = factory.make();
        DurableSTTSession::Options durable;
        durable.archiveRoot = archiveRoot.isEmpty() ? root() : archiveRoot;
        durable.clock = &clock;
        session = std::make_unique<DurableSTTSession>(first, factory.function(), durable);
        wire();
        session->connect();
        settle();
    }

    void wire()
    {
        session->onFinal = [this](const STTResult& result) { recorder.finals.push_back(result); };
        session->onPartial = [this](const QString& text) { recorder.partials.append(text); };
        session->onProgress = [this](const QString& text) { recorder.progress.append(text); };
        session->onStableText = [this](const QString& text) { recorder.stables.append(text); };
        session->onTentativeTranscript
            = [this](const TentativeTranscriptEvent& event) { recorder.tentative.push_back(event); };
    }

    // Lets every hop between the main thread and the session's queue land.
    void settle()
    {
        for (int i = 0; i < 3; ++i) {
            if (session)
                session->captured();
            QCoreApplication::processEvents();
        }
    }

    void send(const QByteArray& pcm, qsizetype chunk = 3200)
    {
        for (qsizetype offset = 0; offset < pcm.size(); offset += chunk)
            session->sendAudio(pcm.mid(offset, chunk));
        settle();
    }

    void advance(std::chrono::milliseconds span, std::chrono::milliseconds step = 10ms)
    {
        for (auto done = 0ms; done < span; done += step) {
            clock.advance(step);
            settle();
        }
    }

    QByteArray savedAudio() const
    {
        auto url = session->recoveryURL();
        if (!url)
            return {};
        QFile file(*url + u"/audio.pcm"_s);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    VirtualClock clock;
    QTemporaryDir m_dir;
    ScriptedSTTFactory factory;
    std::shared_ptr<ScriptedSTTSession> first;
    std::unique_ptr<DurableSTTSession> session;
    Recorder recorder;
    qsizetype m_logStart = 0;
};

// MARK: sections and the archive feed

TEST_F(DurableSTTSessionTest, SectionClosesEarlyAtAPauseOnlyAfterFortyFiveSeconds)
{
    make();
    // A pause long before 45 s does not close the section.
    send(silence(1) + speech(19) + silence(1) + speech(25));
    EXPECT_EQ(factory.count(), 1);
    // Once it holds 45 s, the first moment the quiet run reaches 0.3 s does.
    send(silence(0.5), 320);
    ASSERT_EQ(factory.count(), 2);
    const qint64 boundary = 46 * second + 3 * second / 10;
    // The section ends in 0.3 s of digital quiet: not enough to skip the padding.
    EXPECT_EQ(first->audioBytes(), boundary + second / 2);
    EXPECT_TRUE(first->finished());
    EXPECT_EQ(factory.last()->audioBytes(), 46 * second + second / 2 - boundary);
    EXPECT_TRUE(factory.last()->connected());
    EXPECT_TRUE(recorder.progress.contains(u"Recording — 1 section saved"_s));
    EXPECT_GT(occurrences(log(), "Provider commit: section=0 reason=pause audioMs=46300"), 0);
    // Every byte is on disk as it streams.
    EXPECT_EQ(savedAudio().size(), 46 * second + second / 2);
}

TEST_F(DurableSTTSessionTest, ChunkCrossingTheCapIsSplitAtSixtySeconds)
{
    make();
    send(silence(1) + speech(58.5));
    session->sendAudio(speech(1));
    settle();
    ASSERT_EQ(factory.count(), 2);
    EXPECT_EQ(first->audioBytes(), sectionBytes + second / 2); // the cap, then 0.5 s of padding
    EXPECT_EQ(factory.last()->audioBytes(), second / 2);
    EXPECT_GT(occurrences(log(), "section=0 reason=cap audioMs=60000"), 0);
    session->sendAudio(QByteArray());
    EXPECT_EQ(session->captured(), 60500ms);
}

TEST_F(DurableSTTSessionTest, ArchiveFolderAppearsWithTheFirstAudioOnly)
{
    make();
    session->finish();
    settle();
    ASSERT_EQ(recorder.finals.size(), 1u);
    EXPECT_TRUE(recorder.finals[0].isSuccess());
    EXPECT_EQ(recorder.finals[0].text(), QString());
    EXPECT_FALSE(session->recoveryURL());
    EXPECT_TRUE(QDir(root()).isEmpty());
    // Audio after finish is ignored.
    send(speech(1));
    EXPECT_EQ(session->captured(), 0s);
    EXPECT_TRUE(QDir(root()).isEmpty());
}

TEST_F(DurableSTTSessionTest, PartialsAndStableTextJoinArchivedSections)
{
    make();
    send(silence(1) + speech(59));
    first->partial(u"Hello there"_s);
    first->stable(u"Hello"_s);
    first->stable(u"Hello"_s);
    first->stable(QString());
    settle();
    EXPECT_EQ(recorder.partials.last(), u"Hello there"_s);
    EXPECT_EQ(recorder.stables, QStringList{u"Hello"_s});

    first->answer(u"Hello there."_s);
    settle();
    auto second = factory.last();
    send(speech(1));
    second->partial(u"How are you"_s);
    // A partial of a provider that no longer serves its section changes nothing.
    first->partial(u"stale"_s);
    settle();
    EXPECT_EQ(recorder.partials.last(), u"Hello there. How are you"_s);
    EXPECT_EQ(recorder.stables.last(), u"Hello there."_s);
}

TEST_F(DurableSTTSessionTest, ArchiveRootThatCannotBeUsedEndsTheRecordingWithNothingSent)
{
    QTemporaryDir outside;
    QFile blocker(m_dir.path() + u"/file"_s);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ASSERT_TRUE(QFile::link(outside.path(), m_dir.path() + u"/linked"_s));
    const QStringList roots{m_dir.path() + u"/file/Recovery"_s, m_dir.path() + u"/linked"_s};
    for (const QString& archiveRoot : roots) {
        SCOPED_TRACE(archiveRoot.toStdString());
        recorder = {};
        make({}, archiveRoot);
        send(speech(1));
        ASSERT_EQ(recorder.finals.size(), 1u);
        ASSERT_FALSE(recorder.finals[0].isSuccess());
        EXPECT_TRUE(userText(recorder.finals[0].error()).contains(u"Could not save microphone audio: "_s));
        EXPECT_EQ(first->audioBytes(), 0);
        EXPECT_TRUE(first->cancelled());
        EXPECT_TRUE(QDir(outside.path()).isEmpty());
    }
    if (::geteuid() != 0) {
        QDir(m_dir.path()).mkdir(u"locked"_s);
        QFile::setPermissions(m_dir.path() + u"/locked"_s, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        recorder = {};
        make({}, m_dir.path() + u"/locked/Recovery"_s);
        send(speech(1));
        ASSERT_EQ(recorder.finals.size(), 1u);
        EXPECT_FALSE(recorder.finals[0].isSuccess());
    }
}

// MARK: failover, reconnection and replay

TEST_F(DurableSTTSessionTest, LiveSectionGetsTwoReplacementsThenIsReplayedOnceAfterRelease)
{
    make();
    session->configureRecovery(u"dictation"_s, std::nullopt);
    send(silence(1) + speech(9));

    first->fail(connectionLost());
    settle();
    ASSERT_EQ(factory.count(), 2);
    auto replacement = factory.last();
    EXPECT_TRUE(session->isCatchingUp());
    EXPECT_TRUE(recorder.progress.contains(u"Reconnecting…"_s));
    // 50x real time: 0.5 s of saved audio every 10 ms.
    advance(190ms);
    EXPECT_TRUE(session->isCatchingUp());
    advance(10ms);
    EXPECT_FALSE(session->isCatchingUp());
    EXPECT_EQ(replacement->audio(), savedAudio());
    EXPECT_TRUE(recorder.progress.contains(QString()));
    send(speech(2));
    EXPECT_EQ(replacement->audioBytes(), 12 * second);

    replacement->fail(connectionLost());
    settle();
    ASSERT_EQ(factory.count(), 3);
    advance(300ms);
    EXPECT_EQ(factory.last()->audio(), savedAudio());
    factory.last()->fail(connectionLost());
    settle();
    EXPECT_EQ(factory.count(), 3);
    EXPECT_FALSE(session->isUsable());
    EXPECT_EQ(recorder.progress.last(), u"Connection interrupted — recording continues locally"_s);
    const QByteArray lines = log();
    EXPECT_EQ(occurrences(lines, "failover: section 0 attempt 1 after connection error at 10.00 s"), 1);
    EXPECT_EQ(occurrences(lines, "failover: section 0 attempt 2 after connection error at 12.00 s"), 1);
    EXPECT_EQ(occurrences(lines, "failover: section 0 gave up after 2 attempts"), 1);
    EXPECT_EQ(occurrences(lines, "failover: section 0 attempt 1 caught up 10.00 s in 200 ms"), 1);

    send(speech(1));
    session->finish();
    settle();
    ASSERT_EQ(factory.count(), 4);
    auto replay = factory.last();
    advance(300ms);
    EXPECT_TRUE(replay->finished());
    EXPECT_EQ(replay->audio(), savedAudio() + silence(0.5));
    EXPECT_TRUE(recorder.finals.empty());
    EXPECT_TRUE(session->isRecoveringAfterRelease());
    replay->answer(u"All of it."_s);
    settle();
    ASSERT_EQ(recorder.finals.size(), 1u);
    EXPECT_EQ(recorder.finals[0].text(), u"All of it."_s);
    EXPECT_EQ(session->failoverCounts(), (DurableSTTSession::FailoverCounts{2, 1}));
    EXPECT_EQ(occurrences(log(), "failover: replaying 1 unfinished section after release"), 1);
}

TEST_F(DurableSTTSessionTest, PreOpenedSessionGetsOneQuietReplacementThenEndsWithTheProviderError)
{
    make();
    first->fail(connectionLost());
    settle();
    ASSERT_EQ(factory.count(), 2);
    EXPECT_TRUE(recorder.finals.empty());
    factory.last()->fail(std::make_exception_ptr(STTError::server(u"overloaded"_s)));
    settle();
    EXPECT_EQ(factory.count(), 2);
    ASSERT_EQ(recorder.finals.size(), 1u);
    EXPECT_EQ(userText(recorder.finals[0].error()),
              userText(std::make_exception_ptr(STTError::server(u"overloaded"_s))));
    EXPECT_EQ(occurrences(log(), "failover:"), 0);
}

TEST_F(DurableSTTSessionTest, ReconnectsThatCannotHelpAreNeverTried)
{
    const auto refusal = std::make_exception_ptr(WebSocketHandshakeError::rejected(429));
    struct Case {
        const char* name;
        std::exception_ptr error;
        bool audioFirst;
        bool allowsReconnect;
        bool resolvesAtOnce;
    };
    const std::vector<Case> cases{
        {"refusal before audio", refusal, false, true, true},
        {"refusal after audio", refusal, true, true, false},
        {"reconnects not allowed", connectionLost(), true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder = {};
        factory.reset();
        make();
        session->setAllowsReconnect([allows = c.allowsReconnect] { return allows; });
        session->configureRecovery(u"dictation"_s, std::nullopt);
        if (c.audioFirst)
            send(speech(2));
        first->fail(c.error);
        settle();
        EXPECT_EQ(factory.count(), 1);
        if (c.resolvesAtOnce) {
            ASSERT_EQ(recorder.finals.size(), 1u);
            continue;
        }
        EXPECT_TRUE(recorder.finals.empty());
        session->finish();
        advance(100ms);
        EXPECT_EQ(factory.count(), 1); // no replay after release either
        ASSERT_EQ(recorder.finals.size(), 1u);
        ASSERT_FALSE(recorder.finals[0].isSuccess());
        EXPECT_EQ(RecordingArchive::pending(root()).size(), 1); // kept for a later retry
        QDir(root()).removeRecursively();
    }
}

TEST_F(DurableSTTSessionTest, ReplacementOfAnotherSampleRateCountsAsAnAttempt)
{
    make();
    session->configureRecovery(u"dictation"_s, std::nullopt);
    send(speech(2));
    ScriptedSTTSession::Options other;
    other.rate = 24000;
    factory.setOptions(other);
    first->fail(connectionLost());
    settle();
    ASSERT_EQ(factory.count(), 2);
    EXPECT_TRUE(factory.made()[1]->cancelled());
    EXPECT_EQ(session->failoverCounts().failovers, 1);
    EXPECT_FALSE(session->isUsable());
    EXPECT_EQ(recorder.progress.last(), u"Connection interrupted — recording continues locally"_s);
}

TEST_F(DurableSTTSessionTest, ReplacementThatNeverReportsReadyIsFedAfterFiveSeconds)
{
    make();
    session->configureRecovery(u"dictation"_s, std::nullopt);
    send(speech(1));
    ScriptedSTTSession::Options slow;
    slow.ready = false;
    factory.setOptions(slow);
    first->fail(connectionLost());
    settle();
    advance(4900ms, 20ms);
    EXPECT_EQ(factory.last()->audioBytes(), 0);
    advance(200ms, 20ms);
    EXPECT_EQ(factory.last()->audioBytes(), second);
}

TEST_F(DurableSTTSessionTest, ShortSavedAudioEndsTheReplayAsALocalFailure)
{
    make();
    session->configureRecovery(u"dictation"_s, std::nullopt);
    session->setAllowsReconnect([] { return true; });
    send(speech(4));
    factory.failNext(1);
    first->fail(connectionLost());
    settle();
    // The saved audio loses its end behind the session's back.
    ASSERT_TRUE(QFile::resize(*session->recoveryURL() + u"/audio.pcm"_s, 2 * second));
    session->finish();
    advance(200ms);
    ASSERT_EQ(recorder.finals.size(), 1u);
    ASSERT_FALSE(recorder.finals[0].isSuccess());
    EXPECT_TRUE(factory.last()->cancelled());
    // The audio that is still on disk stays there for a retry.
    EXPECT_EQ(RecordingArchive::pending(root()).size(), 1);
    EXPECT_EQ(savedAudio().size(), 2 * second);
}

TEST_F(DurableSTTSessionTest, CrashedRecordingIsRecoveredFromTheArchiveAlone)
{
    make();
    session->configureRecovery(u"dictation"_s, std::nullopt);
    const QByteArray audio = silence(1) + speech(59) + speech(10);
    send(audio);
    const QString folder = *session->recoveryURL();
    // The process dies: no finish, no final checkpoint.
    session.reset();

    factory.reset();
    DurableSTTSession::Options options;
    options.clock = &clock;
    auto recovered = DurableSTTSession::recover(folder, factory.function(), options);
    EXPECT_THROW(DurableSTTSession::recover(folder, factory.function(), options), STTError);
    session = std::move(recovered);
    wire();
    EXPECT_EQ(session->captured(), 70s);
    session->connect();
    settle();
    ASSERT_EQ(factory.count(), 1);
    EXPECT_EQ(recorder.progress.last(), u"Recovering section 1 of 2…"_s);
    // Four times real time: 0.1 s every 25 ms.
    advance(15000ms, 25ms);
    EXPECT_TRUE(factory.last()->finished());
    EXPECT_EQ(factory.last()->audio(), audio.left(sectionBytes) + silence(0.5));
    factory.last()->answer(u"First part."_s);
    settle();
    ASSERT_EQ(factory.count(), 2);
    EXPECT_EQ(recorder.progress.last(), u"Recovering section 2 of 2…"_s);
    advance(2500ms, 25ms);
    EXPECT_EQ(factory.last()->audio(), audio.mid(sectionBytes) + silence(0.5));
    factory.last()->answer(u"Second part."_s);
    settle();
    ASSERT_EQ(recorder.finals.size(), 1u);
    EXPECT_EQ(recorder.finals[0].text(), u"First part. Second part."_s);
    RecordingArchive reopened(folder, false);
    EXPECT_TRUE(reopened.isComplete());
}

// MARK: finishing and resolution

TEST_F(DurableSTTSessionTest, TrailingPadding)
{
    struct Case {
        int index;
        qint64 bytes;
        qint64 trailingSilentSamples;
        bool rightContext;
        qint64 padding;
    };
    const std::vector<Case> cases{
        {0, 0, 0, true, 0},
        {0, 10 * 48000, 0, true, 24000},
        {0, 10 * 48000, 12000, true, 0}, // already ends in 0.5 s of quiet
        {0, 10 * 48000, 11999, true, 24000},
        {0, 7000, 0, true, 0}, // a first section shorter than 0.15 s
        {1, 7000, 0, true, 24000},
        {1, 7000, 0, false, 200}, // a later one is filled up to 0.15 s
        {1, 48000, 12000, true, 0}, // a later section that ends in quiet
        {1, 48000, 0, false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            DurableSTTSession::transportPaddingBytes(24000, c.index, c.bytes, c.trailingSilentSamples, c.rightContext),
            c.padding)
            << c.index << " " << c.bytes << " " << c.trailingSilentSamples;
    }
}

TEST_F(DurableSTTSessionTest, ExactlyOneResolutionForEveryOrderOfEvents)
{
    enum class Step { finish, answer, fail, cancel, replayAnswer, wait };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int finals;
    };
    using enum Step;
    const std::vector<Case> cases{
        {"finish then answer", {finish, answer}, 1},
        {"answer before finish", {answer, finish}, 1},
        {"answer twice", {finish, answer, answer}, 1},
        {"fail then replay answers", {finish, fail, replayAnswer, replayAnswer}, 1},
        {"fail and answer", {finish, fail, answer, replayAnswer}, 1},
        {"cancel then answer", {cancel, answer}, 0},
        {"finish, cancel, answer", {finish, cancel, answer}, 0},
        {"answer after cancel of a finished one", {finish, answer, wait, cancel, answer}, 1},
        {"finish twice", {finish, finish, answer}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder = {};
        factory.reset();
        make();
        send(silence(1) + speech(2));
        for (Step step : c.steps) {
            switch (step) {
            case finish:
                session->finish();
                break;
            case answer:
                first->answer(u"Done."_s);
                break;
            case fail:
                first->fail(connectionLost());
                break;
            case cancel:
                session->cancel();
                break;
            case replayAnswer:
                advance(100ms);
                if (factory.count() > 1)
                    factory.last()->answer(u"Replayed."_s);
                break;
            case wait:
                break;
            }
            settle();
        }
        advance(200ms);
        EXPECT_EQ(int(recorder.finals.size()), c.finals);
        QDir(root()).removeRecursively();
    }
}

TEST_F(DurableSTTSessionTest, ProviderThatNeverAnswersKeepsTheRecordingPending)
{
    make();
    send(silence(1) + speech(3));
    session->finish();
    advance(1000ms);
    EXPECT_TRUE(recorder.finals.empty());
    EXPECT_EQ(recorder.progress.last(), u"Finishing 1 recorded section…"_s);
    EXPECT_FALSE(session->isRecoveringAfterRelease());
    first->setUnresponsive(true);
    EXPECT_TRUE(session->isRecoveringAfterRelease());
    // The provider's own deadline ends it; the section is replayed once.
    first->fail(std::make_exception_ptr(STTError::timeout()));
    advance(100ms);
    ASSERT_EQ(factory.count(), 2);
    factory.last()->fail(std::make_exception_ptr(STTError::timeout()));
    settle();
    ASSERT_EQ(recorder.finals.size(), 1u);
    EXPECT_EQ(userText(recorder.finals[0].error()),
              userText(std::make_exception_ptr(STTError::incomplete(u"Transcription timed out."_s))));
    EXPECT_EQ(occurrences(log(), "Recording unfinished: section=0 of 1 cause=timeout"), 1);
}

TEST_F(DurableSTTSessionTest, CancelReleasesTheRecordingAndDropsLateAnswers)
{
    make();
    std::optional<QString> sealedAudio;
    int sealedCalls = 0;
    session->observeMeetingAudioSealed([&](const std::optional<QString>& audio, double) {
        sealedAudio = audio;
        ++sealedCalls;
    });
    send(speech(2));
    session->cancel();
    first->answer(u"too late"_s);
    advance(100ms);
    EXPECT_TRUE(recorder.finals.empty());
    EXPECT_TRUE(first->cancelled());
    EXPECT_EQ(sealedCalls, 1);
    ASSERT_TRUE(sealedAudio);
    EXPECT_EQ(QFile(*sealedAudio).size(), 2 * second);
    EXPECT_EQ(RecordingArchive::pending(root()).size(), 1);
    int lateCalls = 0;
    session->observeMeetingAudioSealed([&](const std::optional<QString>& audio, double) {
        EXPECT_FALSE(audio);
        ++lateCalls;
    });
    settle();
    EXPECT_EQ(lateCalls, 1);
}

TEST_F(DurableSTTSessionTest, EmptyAndPauseOnlyLastSectionsNeverCount)
{
    // A release right after the cap leaves an empty last section.
    make();
    send(silence(1) + speech(59));
    session->finish();
    settle();
    EXPECT_TRUE(factory.last()->cancelled());
    EXPECT_EQ(recorder.progress.last(), u"Finishing 1 recorded section…"_s);
    first->answer(u"Only part."_s);
    settle();
    ASSERT_EQ(recorder.finals.size(), 1u);
    EXPECT_EQ(recorder.finals[0].text(), u"Only part."_s);

    // A last section that began at a pause and holds only quiet is settled as empty.
    recorder = {};
    factory.reset();
    make();
    send(silence(1) + speech(45) + silence(2));
    ASSERT_EQ(factory.count(), 2);
    session->finish();
    settle();
    EXPECT_TRUE(factory.last()->cancelled());
    EXPECT_EQ(recorder.progress.last(), u"Finishing 2 recorded sections…"_s);
    first->answer(u"Spoken part."_s);
    advance(100ms);
    EXPECT_EQ(factory.count(), 2);
    ASSERT_EQ(recorder.finals.size(), 1u);
    EXPECT_EQ(recorder.finals[0].text(), u"Spoken part."_s);
    EXPECT_GT(occurrences(log(), "section=1 reason=end audioMs=1700 tail=pause-only skipped"), 0);
}

TEST_F(DurableSTTSessionTest, OwnerDecidesWhatBecomesOfAFinishedRecording)
{
    make();
    EXPECT_FALSE(session->keepRecordingAfterEmptyResult());
    send(silence(1) + speech(2));
    session->finish();
    first->answer(QString());
    settle();
    ASSERT_EQ(recorder.finals.size(), 1u);
    EXPECT_EQ(recorder.finals[0].text(), QString());
    // A success keeps the recording, owned, until the owner decides.
    EXPECT_TRUE(RecordingArchive::pending(root()).isEmpty());
    EXPECT_TRUE(session->keepRecordingAfterEmptyResult());
    ASSERT_EQ(RecordingArchive::pending(root()).size(), 1);
    RecordingArchive kept(RecordingArchive::pending(root())[0], false);
    EXPECT_EQ(kept.manifest().keptAfterEmptyResultAt, clock.wallTime().toUTC());
    session->discardRecording();
    EXPECT_TRUE(QDir(root()).isEmpty());
}

// MARK: soft commits, shadows and tentative text

TEST_F(DurableSTTSessionTest, SoftCommitsComeAtLongEnoughPausesAfterTwelveSeconds)
{
    struct Case {
        const char* name;
        QByteArray audio;
        int commits;
    };
    const std::vector<Case> cases{
        {"14 s of speech, 1.2 s pause", silence(1) + speech(13) + silence(1.2), 1},
        {"11 s of audio with the pause", silence(0.5) + speech(9.5) + silence(1.2), 0},
        {"0.9 s pause", silence(1) + speech(13) + silence(0.9), 0},
        {"near-silence", silence(1) + hiss(13) + silence(1.2), 0},
    };
    ScriptedSTTSession::Options committing;
    committing.softCommits = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder = {};
        factory.reset();
        make(committing);
        send(c.audio);
        EXPECT_EQ(int(first->softCommitsAt().size()), c.commits);
        EXPECT_EQ(session->commitStats().softCommits, c.commits);
        EXPECT_EQ(occurrences(log(), "Soft commit: section=0 n=1 audioMs=15000 pauseMs=1000"), c.commits);
        markLog();
        session->cancel();
        settle();
    }
}

TEST_F(DurableSTTSessionTest, ReplacementCommitsWhereTheProviderItReplacesDid)
{
    ScriptedSTTSession::Options committing;
    committing.softCommits = true;
    make(committing);
    session->configureRecovery(u"dictation"_s, std::nullopt);
    send(silence(1) + speech(13) + silence(1.2) + speech(3));
    ASSERT_EQ(first->softCommitsAt().size(), 1u);
    const qsizetype commitAt = first->softCommitsAt()[0];
    first->fail(connectionLost());
    advance(400ms);
    EXPECT_EQ(factory.last()->softCommitsAt(), std::vector<qsizetype>{commitAt});
    EXPECT_EQ(factory.last()->audioBytes(), savedAudio().size());
}

TEST_F(DurableSTTSessionTest, ShadowGuessIsOfferedAndWithdrawnWhenSpeechFollows)
{
    ScriptedSTTSession::Options speculative;
    speculative.speculativeFinish = true;
    make(speculative);
    send(silence(1) + speech(3) + silence(0.7));
    ASSERT_EQ(factory.count(), 2);
    auto shadow = factory.last();
    EXPECT_TRUE(shadow->finished());
    EXPECT_TRUE(first->softCommitsAt().empty());
    shadow->answer(u"A guess."_s);
    settle();
    ASSERT_EQ(recorder.tentative.size(), 1u);
    EXPECT_EQ(recorder.tentative[0].kind, TentativeTranscriptEvent::Kind::candidate);
    EXPECT_EQ(recorder.tentative[0].text, u"A guess."_s);

    send(speech(1));
    ASSERT_EQ(recorder.tentative.size(), 2u);
    EXPECT_EQ(recorder.tentative[1], TentativeTranscriptEvent::invalidated(recorder.tentative[0].id));
    EXPECT_TRUE(shadow->cancelled());
    EXPECT_EQ(occurrences(log(), "Speculative finish discarded: reason=speech"), 1);
    EXPECT_EQ(factory.count(), 3); // a new shadow follows the new speech
}

TEST_F(DurableSTTSessionTest, ReleaseOnACoveredPauseRacesTheShadowAndTheMainProvider)
{
    ScriptedSTTSession::Options speculative;
    speculative.speculativeFinish = true;
    struct Case {
        const char* name;
        bool shadowAnswersFirst;
        bool mainFails;
        QString text;
    };
    const std::vector<Case> cases{
        {"shadow first", true, false, u"The guess."_s},
        {"main first", false, false, u"The main text."_s},
        {"main fails, shadow answers", true, true, u"The guess."_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder = {};
        factory.reset();
        make(speculative);
        send(silence(1) + speech(3) + silence(0.7));
        auto shadow = factory.last();
        ASSERT_TRUE(shadow->finished());
        session->finish();
        settle();
        EXPECT_TRUE(first->finished()); // racing: the main provider finishes too
        if (c.mainFails)
            first->fail(connectionLost());
        settle();
        if (c.shadowAnswersFirst) {
            shadow->answer(u"The guess."_s);
            settle();
            first->answer(u"The main text."_s);
        } else {
            first->answer(u"The main text."_s);
            settle();
            shadow->answer(u"The guess."_s);
        }
        advance(100ms);
        ASSERT_EQ(recorder.finals.size(), 1u);
        EXPECT_EQ(recorder.finals[0].text(), c.text);
        EXPECT_EQ(session->commitStats().speculativeFinish, c.shadowAnswersFirst);
        EXPECT_EQ(factory.count(), 2); // no replay
    }
}

TEST_F(DurableSTTSessionTest, GuessCompletesTheSoftCommittedText)
{
    ScriptedSTTSession::Options both;
    both.softCommits = true;
    both.speculativeFinish = true;
    make(both);
    send(silence(1) + speech(13) + silence(1.2));
    ASSERT_EQ(first->softCommitsAt().size(), 1u);
    const int before = factory.count();
    send(speech(2) + silence(0.7));
    ASSERT_EQ(factory.count(), before + 1);
    auto shadow = factory.last();
    ASSERT_TRUE(shadow->finished());
    shadow->answer(u"and the tail"_s);
    settle();
    // No candidate after a soft commit in the section.
    EXPECT_TRUE(recorder.tentative.empty());
    session->finish();
    settle();
    EXPECT_EQ(first->finishedCommitted(), 2);
    first->answer(u"The committed text"_s);
    settle();
    ASSERT_EQ(recorder.finals.size(), 1u);
    EXPECT_EQ(recorder.finals[0].text(), u"The committed text and the tail"_s);
    const auto stats = session->commitStats();
    EXPECT_EQ(stats.softCommits, 1);
    EXPECT_GE(stats.speculations, 1);
    EXPECT_TRUE(stats.speculativeFinish);
    EXPECT_TRUE(stats.tailSkipped);
}

TEST_F(DurableSTTSessionTest, ShadowThatCannotStartSwitchesSpeculationOffOnce)
{
    ScriptedSTTSession::Options speculative;
    speculative.speculativeFinish = true;
    make(speculative);
    factory.failNext(1000);
    send(silence(1) + speech(3) + silence(0.7) + speech(3));
    EXPECT_EQ(factory.count(), 1);
    EXPECT_EQ(occurrences(log(), "Speculative finish off for this recording: shadow could not start"), 1);
    EXPECT_TRUE(session->commitStats().shadowFailed);
    session->finish();
    first->answer(u"Plain."_s);
    settle();
    ASSERT_EQ(recorder.finals.size(), 1u);
    EXPECT_EQ(recorder.finals[0].text(), u"Plain."_s);
}

}
