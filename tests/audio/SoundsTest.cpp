#include "audio/cues/Sounds.h"
#include "audio/cues/CueOutput.h"
#include "audio/cues/QtCueOutput.h"
#include "support/ChildRoutine.h"
#include "support/EventLoopPump.h"
#include "support/TestSoundServer.h"

#include "core/store/InMemoryDefaults.h"
#include "core/time/LiveClock.h"
#include "core/time/VirtualClock.h"
#include "product/Settings.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QSocketNotifier>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Records what the player asked of the output; cues in `missing` have no
// sound.
class RecordingCueOutput final : public CueOutput {
public:
    RecordingCueOutput(QStringList& events, QSet<SoundCue>& missing)
        : m_events(events)
        , m_missing(missing)
    {
    }
    bool load(SoundCue cue) override
    {
        m_events.append(u"load "_s + rawValue(cue));
        return !m_missing.contains(cue);
    }
    void stop(SoundCue cue) override { m_events.append(u"stop "_s + rawValue(cue)); }
    void play(SoundCue cue, float volume) override
    {
        m_events.append(u"play "_s + rawValue(cue) + u' ' + QString::number(volume));
    }

private:
    QStringList& m_events;
    QSet<SoundCue>& m_missing;
};

class SoundsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Sounds::resetForTests(std::make_unique<RecordingCueOutput>(events, missing), clock, settings);
    }
    // What happened since the last call.
    QStringList take() { return std::exchange(events, {}); }

    QStringList events;
    QSet<SoundCue> missing;
    VirtualClock clock;
    Settings settings{std::make_shared<InMemoryDefaults>()};
};

}

TEST_F(SoundsTest, EachCallFirstSilencesTheCueThatPlays)
{
    using Kind = Sounds::Kind;
    Sounds::play(Kind::start);
    EXPECT_EQ(take(), (QStringList{u"load start"_s, u"stop start"_s, u"play start 0.45"_s}));
    struct Case {
        const char* name;
        bool soundsOn;
        Kind kind;
        QStringList events;
    };
    // Each case starts with the start cue sounding.
    const QList<Case> cases{
        {"stop restarts nothing but itself",
         true,
         Kind::stop,
         {u"stop start"_s, u"load stop"_s, u"stop start"_s, u"stop stop"_s, u"play stop 0.45"_s}},
        {"the same cue starts again",
         true,
         Kind::start,
         {u"stop start"_s, u"stop start"_s, u"stop start"_s, u"play start 0.45"_s}},
        {"a cancel only silences", true, Kind::cancel, {u"stop start"_s}},
        {"an error is quieter",
         true,
         Kind::error,
         {u"stop start"_s, u"load error"_s, u"stop start"_s, u"stop error"_s, u"play error 0.3"_s}},
        {"sounds off silence and play nothing", false, Kind::stop, {u"stop start"_s}},
        {"a cancel with sounds off", false, Kind::cancel, {u"stop start"_s}},
    };
    for (const Case& c : cases) {
        SetUp();
        settings.setPlaySounds(true);
        Sounds::play(Kind::start);
        take();
        settings.setPlaySounds(c.soundsOn);
        Sounds::play(c.kind);
        EXPECT_EQ(take(), c.events) << c.name;
    }
}

TEST_F(SoundsTest, AMissingSoundIsLookedForAgainAndThenKept)
{
    missing.insert(SoundCue::stop);
    Sounds::play(Sounds::Kind::stop);
    EXPECT_EQ(take(), QStringList{u"load stop"_s});
    missing.clear();
    Sounds::play(Sounds::Kind::stop);
    Sounds::play(Sounds::Kind::stop);
    EXPECT_EQ(take().count(u"load stop"_s), 1);
}

TEST_F(SoundsTest, PreviewPlaysThePairWhateverTheSettingUnlessSomethingElsePlays)
{
    settings.setPlaySounds(false);
    Sounds::previewMinimalPair();
    EXPECT_EQ(take().filter(u"play"_s), QStringList{u"play start 0.45"_s});
    clock.advance(Sounds::previewGap - 1ms);
    EXPECT_TRUE(take().filter(u"play"_s).isEmpty());
    clock.advance(1ms);
    EXPECT_EQ(take().filter(u"play"_s), QStringList{u"play stop 0.45"_s});

    // A play, even one that plays nothing, drops the pending stop cue.
    Sounds::previewMinimalPair();
    clock.advance(300ms);
    Sounds::play(Sounds::Kind::cancel);
    clock.advance(1s);
    EXPECT_EQ(take().filter(u"play"_s), QStringList{u"play start 0.45"_s});

    // A second preview within the gap: one stop cue, a gap after the second.
    Sounds::previewMinimalPair();
    clock.advance(300ms);
    Sounds::previewMinimalPair();
    clock.advance(Sounds::previewGap - 1ms);
    EXPECT_EQ(take().filter(u"play"_s), (QStringList{u"play start 0.45"_s, u"play start 0.45"_s}));
    clock.advance(1ms);
    EXPECT_EQ(take().filter(u"play"_s), QStringList{u"play stop 0.45"_s});
}

namespace {

// The loudest sample that reached the private server's sink, read from its
// monitor while a cue plays.
class SinkMonitor {
public:
    SinkMonitor()
    {
        m_recorder.start(u"parec"_s,
                         {u"--device=vorlentic_null.monitor"_s, u"--raw"_s, u"--format=s16le"_s, u"--rate=48000"_s,
                          u"--channels=1"_s, u"--latency-msec=20"_s});
    }
    ~SinkMonitor()
    {
        m_recorder.kill();
        m_recorder.waitForFinished();
    }
    bool started() { return m_recorder.waitForStarted(); }
    int loudest()
    {
        m_pending += m_recorder.readAllStandardOutput();
        const qsizetype whole = m_pending.size() / 2 * 2;
        for (qsizetype i = 0; i < whole; i += 2)
            m_loudest
                = std::max(m_loudest, std::abs(int(qint16(quint8(m_pending[i]) | (quint8(m_pending[i + 1]) << 8)))));
        m_pending.remove(0, whole);
        return m_loudest;
    }

private:
    QProcess m_recorder;
    QByteArray m_pending;
    int m_loudest = 0;
};

}

namespace {

// Plays the start cue with the live output and keeps playing until its
// standard input closes. Qt's multimedia (6.4) tears its sound-server
// connection down at static destruction while that connection's own thread
// runs, and now and then aborts there; the child leaves without that
// teardown, since what the test watches is the sink.
const bool cueChildAdded = ChildRoutine::add(u"play-start-cue"_s, [] {
    Settings settings{std::make_shared<InMemoryDefaults>()};
    if (!settings.playSounds())
        return 1;
    Sounds::resetForTests(std::make_unique<QtCueOutput>(), LiveClock::shared(), settings);
    Sounds::play(Sounds::Kind::start);
    QEventLoop loop;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &loop, [&] {
        char byte = 0;
        if (::read(STDIN_FILENO, &byte, 1) <= 0)
            loop.quit();
    });
    loop.exec();
    Sounds::resetForTests();
    std::fflush(nullptr);
    std::_Exit(0);
});

}

TEST(SoundsLiveTest, ACueReachesTheSoundServersSink)
{
    SKIP_WITHOUT_TEST_SOUND_SERVER();
    SinkMonitor monitor;
    ASSERT_TRUE(monitor.started());
    // The null sink's monitor carries silence until something plays.
    EXPECT_TRUE(pumpUntil([&] { return monitor.loudest() == 0; }));
    QProcess player;
    player.start(QCoreApplication::applicationFilePath(), ChildRoutine::arguments(u"play-start-cue"_s));
    ASSERT_TRUE(player.waitForStarted());
    EXPECT_TRUE(pumpUntil([&] { return monitor.loudest() > 2000; })) << "loudest sample " << monitor.loudest();
    player.closeWriteChannel();
    ASSERT_TRUE(pumpUntil([&] { return player.state() == QProcess::NotRunning; }));
    EXPECT_EQ(player.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(player.exitCode(), 0) << player.readAllStandardError().toStdString();
}
