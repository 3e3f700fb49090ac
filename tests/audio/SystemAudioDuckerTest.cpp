#include "audio/SystemAudioDucker.h"

#include "core/store/InMemoryDefaults.h"
#include "platform/fake/FakeOutputVolume.h"
#include "platform/linux/PulseOutputVolume.h"

#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

const QString speakers = QStringLiteral("speakers");
const QString headphones = QStringLiteral("headphones");

class SystemAudioDuckerTest : public ::testing::Test {
protected:
    std::shared_ptr<FakeOutputVolume> devices = std::make_shared<FakeOutputVolume>();
    std::shared_ptr<InMemoryDefaults> defaults = std::make_shared<InMemoryDefaults>();
    bool enabled = true;

    void SetUp() override
    {
        devices->plug(speakers, {0.8f, true, {}});
        devices->setDefault(speakers);
    }
    std::unique_ptr<SystemAudioDucker> makeDucker()
    {
        return std::make_unique<SystemAudioDucker>(devices, defaults, [this] { return enabled; });
    }
    float volume(const QString& uid) { return *devices->volume(uid); }
    void setVolume(const QString& uid, float v) { devices->device(uid)->volume = v; }
    bool saved() const { return defaults->contains(SystemAudioDucker::savedKey); }
    QVariantMap savedMap() const
    {
        return defaults->object(SystemAudioDucker::savedKey).value_or(QJsonValue()).toObject().toVariantMap();
    }
};

TEST_F(SystemAudioDuckerTest, LowersToAQuarterAndPutsBack)
{
    auto ducker = makeDucker();
    ducker->duck();
    EXPECT_TRUE(ducker->isDucked());
    EXPECT_FLOAT_EQ(volume(speakers), 0.2f);
    const QVariantMap state = savedMap();
    EXPECT_EQ(state.value(QStringLiteral("uid")).toString(), speakers);
    EXPECT_FLOAT_EQ(float(state.value(QStringLiteral("original")).toDouble()), 0.8f);
    EXPECT_FLOAT_EQ(float(state.value(QStringLiteral("target")).toDouble()), 0.2f);

    ducker->duck();
    EXPECT_EQ(devices->writes(), 1) << "a second duck does nothing";
    ducker->restore();
    EXPECT_FALSE(ducker->isDucked());
    EXPECT_FLOAT_EQ(volume(speakers), 0.8f);
    EXPECT_FALSE(saved());
    ducker->restore();
    EXPECT_EQ(devices->writes(), 2);
}

TEST_F(SystemAudioDuckerTest, AVolumeTheUserChoseWhileLoweredStays)
{
    struct Case {
        const char* name;
        float userVolume;
        int writesAfterRestore;
    };
    for (const Case& c : {Case{"user chose 0.5", 0.5f, 1}, Case{"user put it back", 0.8f, 1}}) {
        setVolume(speakers, 0.8f);
        auto before = devices->writes();
        auto ducker = makeDucker();
        ducker->duck();
        setVolume(speakers, c.userVolume);
        ducker->restore();
        EXPECT_FLOAT_EQ(volume(speakers), c.userVolume) << c.name;
        EXPECT_EQ(devices->writes() - before, c.writesAfterRestore) << c.name;
        EXPECT_FALSE(saved()) << c.name;
    }
}

TEST_F(SystemAudioDuckerTest, RoundingDeviceMatchesItsOwnReadBack)
{
    devices->device(speakers)->rounding = [](float v) { return v == 0.2f ? 0.1999f : v; };
    auto ducker = makeDucker();
    ducker->duck();
    EXPECT_FLOAT_EQ(float(savedMap().value(QStringLiteral("target")).toDouble()), 0.1999f);
    ducker->restore();
    EXPECT_FLOAT_EQ(volume(speakers), 0.8f);
}

TEST_F(SystemAudioDuckerTest, NothingIsLoweredWhenItCannotOrMustNot)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const std::vector<Case> cases = {
        {"quiet already", [&] { setVolume(speakers, 0.01f); }},
        {"volume not settable", [&] { devices->device(speakers)->settable = false; }},
        {"no default output", [&] { devices->setDefault(std::nullopt); }},
        {"switched off", [&] { enabled = false; }},
    };
    for (const Case& c : cases) {
        SetUp();
        enabled = true;
        c.arrange();
        const float before = volume(speakers);
        auto ducker = makeDucker();
        ducker->duck();
        EXPECT_FALSE(ducker->isDucked()) << c.name;
        EXPECT_FLOAT_EQ(volume(speakers), before) << c.name;
        EXPECT_FALSE(saved()) << c.name;
    }
}

TEST_F(SystemAudioDuckerTest, RecoversAfterACrash)
{
    makeDucker()->duck(); // the process dies while lowered
    ASSERT_FLOAT_EQ(volume(speakers), 0.2f);
    enabled = false; // recovery does not depend on the setting
    makeDucker()->recoverAfterUnexpectedExit();
    EXPECT_FLOAT_EQ(volume(speakers), 0.8f);
    EXPECT_FALSE(saved());

    enabled = true;
    makeDucker()->duck();
    setVolume(speakers, 0.6f);
    makeDucker()->recoverAfterUnexpectedExit();
    EXPECT_FLOAT_EQ(volume(speakers), 0.6f) << "the user's choice stays";
    EXPECT_FALSE(saved());
}

TEST_F(SystemAudioDuckerTest, FailedPutBackIsRetried)
{
    auto ducker = makeDucker();
    ducker->duck();
    devices->device(speakers)->settable = false;
    ducker->restore();
    EXPECT_TRUE(saved());
    ducker->duck();
    EXPECT_FALSE(ducker->isDucked()) << "nothing new is lowered while a write keeps failing";
    devices->device(speakers)->settable = true;
    ducker->restore();
    EXPECT_FLOAT_EQ(volume(speakers), 0.8f);
    EXPECT_FALSE(saved());

    // The next duck settles an older record before lowering again.
    ducker->duck();
    devices->device(speakers)->settable = false;
    ducker->restore();
    devices->device(speakers)->settable = true;
    ducker->duck();
    EXPECT_TRUE(ducker->isDucked());
    EXPECT_FLOAT_EQ(volume(speakers), 0.2f);
}

TEST_F(SystemAudioDuckerTest, UnpluggedDeviceIsRestoredWhenItReturns)
{
    devices->plug(headphones, {0.9f, true, {}});
    devices->setDefault(headphones);
    auto ducker = makeDucker();
    ducker->duck();
    FakeOutputVolume::Device lowered = *devices->device(headphones);
    devices->unplug(headphones);
    ducker->restore();
    EXPECT_TRUE(saved());

    devices->plug(headphones, lowered);
    makeDucker()->recoverAfterUnexpectedExit();
    EXPECT_FLOAT_EQ(volume(headphones), 0.9f);
    EXPECT_FALSE(saved());
}

TEST_F(SystemAudioDuckerTest, UnpluggedHeadphonesKeepTheirRecordAndNothingElseIsLowered)
{
    devices->plug(headphones, {0.8f, true, {}});
    devices->setDefault(headphones);
    auto ducker = makeDucker();
    ducker->duck();
    ASSERT_FLOAT_EQ(volume(headphones), 0.2f);
    const FakeOutputVolume::Device lowered = *devices->device(headphones);
    devices->unplug(headphones);
    devices->setDefault(speakers);
    ducker->restore();

    // Recordings on the speakers while the headphones are away.
    for (int recording = 0; recording < 2; ++recording) {
        ducker->duck();
        EXPECT_FALSE(ducker->isDucked()) << recording;
        EXPECT_FLOAT_EQ(volume(speakers), 0.8f) << recording;
        EXPECT_EQ(savedMap().value(QStringLiteral("uid")).toString(), headphones) << recording;
        ducker->restore();
    }
    makeDucker()->recoverAfterUnexpectedExit(); // a relaunch meanwhile
    EXPECT_EQ(savedMap().value(QStringLiteral("uid")).toString(), headphones);

    // Back, still lowered: the next recording puts them back first, then
    // lowers the output in use.
    devices->plug(headphones, lowered);
    ducker->duck();
    EXPECT_FLOAT_EQ(volume(headphones), 0.8f);
    EXPECT_TRUE(ducker->isDucked());
    EXPECT_FLOAT_EQ(volume(speakers), 0.2f);
    EXPECT_EQ(savedMap().value(QStringLiteral("uid")).toString(), speakers);
    ducker->restore();
    EXPECT_FLOAT_EQ(volume(speakers), 0.8f);
    EXPECT_FALSE(saved());
}

TEST_F(SystemAudioDuckerTest, RecordsThatCanNeverBeRestoredNoLongerBlockDucking)
{
    const auto record = [](QVariant uid, QVariant original, QVariant target = {}) {
        QVariantMap map{{QStringLiteral("uid"), uid}, {QStringLiteral("original"), original}};
        if (target.isValid())
            map.insert(QStringLiteral("target"), target);
        return QVariant(map);
    };
    struct Case {
        const char* name;
        QVariant saved;
        bool readable;
    };
    const std::vector<Case> cases = {
        {"original above 1", record(speakers, 1.5), false},
        {"uid not a string", record(7, 0.5), false},
        {"not a dictionary", QVariant(QStringLiteral("junk")), false},
        {"no read-back and volume changed", record(speakers, 0.5), true},
    };
    for (const Case& c : cases) {
        setVolume(speakers, 0.8f);
        defaults->set(SystemAudioDucker::savedKey, QJsonValue::fromVariant(c.saved));
        auto ducker = makeDucker();
        ducker->recoverAfterUnexpectedExit();
        ducker->restore();
        EXPECT_TRUE(saved()) << c.name << ": restore and recovery leave it for later";
        EXPECT_FLOAT_EQ(volume(speakers), 0.8f) << c.name;

        ducker->duck();
        EXPECT_TRUE(ducker->isDucked()) << c.name;
        EXPECT_FLOAT_EQ(volume(speakers), 0.2f) << c.name;
        EXPECT_EQ(savedMap().value(QStringLiteral("uid")).toString(), speakers) << c.name;
        ducker->restore();
        EXPECT_FALSE(saved()) << c.name;
    }
}

TEST_F(SystemAudioDuckerTest, SwitchedOffStillPutsBackAnEarlierLowering)
{
    auto ducker = makeDucker();
    ducker->duck();
    enabled = false;
    ducker->restore();
    EXPECT_FLOAT_EQ(volume(speakers), 0.8f);
    ducker->duck();
    EXPECT_FLOAT_EQ(volume(speakers), 0.8f);
}

// The product's ducker names no control: it works on the shared one, which
// is the sound server's unless a test installs another.
class ProductDuckerTest : public ::testing::Test {
protected:
    void TearDown() override { OutputVolumeControl::resetForTests(); }

    std::shared_ptr<InMemoryDefaults> defaults = std::make_shared<InMemoryDefaults>();
    SystemAudioDucker ducker{defaults, [] { return true; }};
};

TEST_F(ProductDuckerTest, WorksOnAnInstalledControl)
{
    auto devices = std::make_shared<FakeOutputVolume>();
    devices->plug(speakers, {0.8f, true, {}});
    devices->setDefault(speakers);
    OutputVolumeControl::installForTests(devices);
    ducker.duck();
    EXPECT_FLOAT_EQ(*devices->volume(speakers), 0.2f);
    ducker.restore();
    EXPECT_FLOAT_EQ(*devices->volume(speakers), 0.8f);

    OutputVolumeControl::resetForTests();
    EXPECT_NE(dynamic_cast<PulseOutputVolume*>(&OutputVolumeControl::shared()), nullptr);
}

// Against the private sound server scripts/test starts: its default output is
// a null sink whose volume really goes down and comes back.
TEST_F(ProductDuckerTest, LowersAndRestoresTheSoundServersDefaultOutput)
{
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
        GTEST_SKIP() << "PULSE_SERVER is not set: scripts/test starts a private PulseAudio server; run the tests "
                        "through it";
    PulseOutputVolume server;
    const std::optional<QString> sink = server.defaultDeviceUID();
    ASSERT_TRUE(sink.has_value()) << "the server at PULSE_SERVER does not answer";
    const std::optional<float> before = server.volume(*sink);
    ASSERT_TRUE(before.has_value());
    ASSERT_TRUE(server.setVolume(0.8f, *sink));
    // Server volumes are steps of 1/65536.
    constexpr float step = 1.0f / 65536;

    ducker.duck();
    EXPECT_TRUE(ducker.isDucked());
    EXPECT_NEAR(server.volume(*sink).value_or(-1), 0.2f, step);
    EXPECT_EQ(defaults->object(SystemAudioDucker::savedKey)
                  .value_or(QJsonValue())
                  .toObject()
                  .value(QStringLiteral("uid"))
                  .toString(),
              *sink);
    ducker.restore();
    EXPECT_NEAR(server.volume(*sink).value_or(-1), 0.8f, step);
    EXPECT_FALSE(defaults->contains(SystemAudioDucker::savedKey));

    server.setVolume(*before, *sink);
}

}
