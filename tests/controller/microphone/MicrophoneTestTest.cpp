// The microphone check: it asks for or points to the microphone permission
// first, runs one capture at a time, publishes the level from the main queue,
// and reports a capture that cannot start.
#include "controller/microphone/MicrophoneTest.h"

#include "audio/AudioCapture.h"
#include "audio/FakeCaptureEngine.h"
#include "core/time/VirtualClock.h"
#include "support/EventLoopPump.h"

#include <gtest/gtest.h>

namespace {

class MicrophoneTestTest : public ::testing::Test {
protected:
    MicrophoneTestTest()
    {
        engine = std::make_shared<FakeCaptureEngine>();
        AudioCapture::Options options;
        options.engine = engine;
        options.requestedDevice = [](bool) -> std::optional<uint32_t> { return 1; };
        options.builtInDevice = []() -> std::optional<uint32_t> { return 1; };
        options.clock = &clock;
        options.deviceAlive = [](uint32_t) { return true; };
        capture = std::make_unique<AudioCapture>(options);

        MicrophoneTest::Hooks hooks;
        hooks.mayStart = [this] { return mayStart; };
        hooks.access = [this] { return access; };
        hooks.requestAccess = [this](std::function<void(bool)> answer) {
            ++requests;
            pendingAnswer = std::move(answer);
        };
        hooks.openMicrophoneSettings = [this] { ++settingsOpened; };
        hooks.prefersBuiltInMic = [] { return false; };
        hooks.changed = [this] { ++changes; };
        hooks.failed = [this](const QString& text) { errors << text; };
        test = std::make_unique<MicrophoneTest>(*capture, hooks);
    }

    int starts() const { return int(engine->calls.count(QStringLiteral("start"))); }

    VirtualClock clock;
    std::shared_ptr<FakeCaptureEngine> engine;
    std::unique_ptr<AudioCapture> capture;
    std::unique_ptr<MicrophoneTest> test;
    bool mayStart = true;
    Permissions::MicrophoneStatus access = Permissions::MicrophoneStatus::authorised;
    int requests = 0;
    int settingsOpened = 0;
    int changes = 0;
    QStringList errors;
    std::function<void(bool)> pendingAnswer;
};

TEST_F(MicrophoneTestTest, RunsOneCaptureAndPublishesItsLevel)
{
    test->start();
    test->start();
    EXPECT_TRUE(test->testing());
    EXPECT_EQ(starts(), 1);
    EXPECT_FALSE(capture->preferBuiltInMic());
    engine->deliver(1600, 0.5);
    ASSERT_TRUE(pumpUntil([this] { return test->level() > 0; }));

    test->stop();
    EXPECT_FALSE(test->testing());
    EXPECT_EQ(test->level(), 0);
    EXPECT_FALSE(engine->running);
    const int changesAfterStop = changes;
    test->stop();
    EXPECT_EQ(changes, changesAfterStop) << "stopping a stopped test changes nothing";
}

TEST_F(MicrophoneTestTest, AnUndecidedPermissionIsAskedFirst)
{
    access = Permissions::MicrophoneStatus::notDetermined;
    test->start();
    EXPECT_EQ(requests, 1);
    EXPECT_FALSE(test->testing());
    access = Permissions::MicrophoneStatus::authorised;
    pendingAnswer(true);
    EXPECT_TRUE(test->testing()) << "granting starts the test without a second click";
    test->stop();

    access = Permissions::MicrophoneStatus::notDetermined;
    test->start();
    pendingAnswer(false);
    EXPECT_FALSE(test->testing());
    EXPECT_EQ(starts(), 1);
}

TEST_F(MicrophoneTestTest, ARefusedPermissionPointsToTheSettingsEachTime)
{
    access = Permissions::MicrophoneStatus::denied;
    test->start();
    test->start();
    EXPECT_EQ(settingsOpened, 2);
    EXPECT_FALSE(test->testing());
    EXPECT_EQ(starts(), 0);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(MicrophoneTestTest, NothingStartsDuringADictationAndAFailedStartIsReported)
{
    mayStart = false;
    test->start();
    EXPECT_EQ(starts(), 0);

    mayStart = true;
    engine->failNextStarts = 5;
    test->start();
    EXPECT_FALSE(test->testing());
    EXPECT_EQ(errors.size(), 1);
}

}
