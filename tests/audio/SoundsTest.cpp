#include "audio/cues/Sounds.h"
#include "audio/cues/CueOutput.h"
#include "audio/cues/SampleCueOutput.h"
#include "support/ChildRoutine.h"
#include "support/EventLoopPump.h"
#include "support/SinkMonitor.h"
#include "support/TestSoundServer.h"

#include "core/store/InMemoryDefaults.h"
#include "core/time/LiveClock.h"
#include "core/time/VirtualClock.h"
#include "product/Settings.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QSet>
#include <QSocketNotifier>
#include <QStringList>
#include <gtest/gtest.h>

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

// Plays the start cue through the live output the way the application does,
// keeps running until its standard input closes, and then leaves through
// main() like the application: the output ends with the application object
// and everything else at static destruction.
const bool cueChildAdded = ChildRoutine::add(u"play-start-cue"_s, [] {
    static Settings settings{std::make_shared<InMemoryDefaults>()};
    if (!settings.playSounds())
        return 1;
    Sounds::resetForTests(std::make_unique<SampleCueOutput>(), LiveClock::shared(), settings);
    Sounds::play(Sounds::Kind::start);
    QEventLoop loop;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &loop, [&] {
        char byte = 0;
        if (::read(STDIN_FILENO, &byte, 1) <= 0)
            loop.quit();
    });
    loop.exec();
    return 0;
});

constexpr int audible = 2000;
// A tenth of a second of silence: the cue has ended, not paused.
constexpr qsizetype silence = SinkMonitor::rate / 10;

}

TEST(SoundsLiveTest, ACueReachesTheSoundServersSinkAndACancelSilencesIt)
{
    SKIP_WITHOUT_TEST_SOUND_SERVER();
    SinkMonitor monitor;
    ASSERT_TRUE(monitor.started());
    // The null sink's monitor carries silence until something plays.
    ASSERT_TRUE(pumpUntil([&] { return monitor.quietRun() >= silence; }));
    Settings settings{std::make_shared<InMemoryDefaults>()};
    Sounds::resetForTests(std::make_unique<SampleCueOutput>(), LiveClock::shared(), settings);
    for (const Sounds::Kind kind : {Sounds::Kind::start, Sounds::Kind::error}) {
        monitor.forget();
        Sounds::play(kind);
        EXPECT_TRUE(pumpUntil([&] { return monitor.loudest() > audible; }))
            << rawValue(kind).toStdString() << ": loudest sample " << monitor.loudest();
        Sounds::play(Sounds::Kind::cancel);
        EXPECT_TRUE(pumpUntil([&] { return monitor.quietRun() >= silence; }));
    }
}

TEST(SoundsLiveTest, AProcessThatPlayedACueEndsCleanly)
{
    SKIP_WITHOUT_TEST_SOUND_SERVER();
    SinkMonitor monitor;
    ASSERT_TRUE(monitor.started());
    // The teardown fault this guards against came about one exit in twelve.
    for (int run = 0; run < 20; ++run) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(pumpUntil([&] { return monitor.quietRun() >= silence; }));
        monitor.forget();
        QProcess player;
        player.start(QCoreApplication::applicationFilePath(), ChildRoutine::arguments(u"play-start-cue"_s));
        ASSERT_TRUE(player.waitForStarted());
        // It ends while its cue sounds and its connection's thread runs.
        EXPECT_TRUE(pumpUntil([&] { return monitor.loudest() > audible; })) << "loudest " << monitor.loudest();
        player.closeWriteChannel();
        ASSERT_TRUE(pumpUntil([&] { return player.state() == QProcess::NotRunning; }));
        EXPECT_EQ(player.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(player.exitCode(), 0) << player.readAllStandardError().toStdString();
    }
}
