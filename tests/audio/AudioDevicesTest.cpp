#include "audio/AudioDevices.h"
#include "audio/AudioError.h"
#include "audio/MicrophoneCaptureEngine.h"
#include "platform/AudioInputSystem.h"
#include "platform/fake/FakeAudioInputSystem.h"

#include <gtest/gtest.h>

namespace {

AudioSourceInfo source(uint32_t id, const QString& name, uint32_t channels, const QString& transport, bool builtIn)
{
    AudioSourceInfo info;
    info.id = id;
    info.description = name;
    info.channelCount = channels;
    info.sampleRate = 48000;
    info.transport = transport;
    info.isBuiltIn = builtIn;
    info.isBluetooth = transport == QLatin1String("bluetooth");
    return info;
}

class AudioDevicesTest : public ::testing::Test {
protected:
    void SetUp() override { AudioInputSystem::resetForTests(system); }
    std::shared_ptr<FakeAudioInputSystem> system = std::make_shared<FakeAudioInputSystem>();
};

TEST_F(AudioDevicesTest, FindsTheFirstBuiltInInputWithChannels)
{
    system->setSources(std::vector<AudioSourceInfo>{
        source(4, QStringLiteral("Speaker monitor"), 0, QStringLiteral("built-in"), true),
        source(5, QStringLiteral("Headset"), 1, QStringLiteral("bluetooth"), false),
        source(6, QStringLiteral("Internal Mic"), 2, QStringLiteral("built-in"), true),
        source(7, QStringLiteral("Second Internal"), 2, QStringLiteral("built-in"), true),
    });
    EXPECT_EQ(AudioDevices::builtInInputDeviceID(), 6u);
    EXPECT_TRUE(AudioDevices::isBluetooth(5));
    EXPECT_FALSE(AudioDevices::isBluetooth(6));
    EXPECT_EQ(AudioDevices::inputChannelCount(6), 2);
    EXPECT_EQ(AudioDevices::describe(6), QStringLiteral("\"Internal Mic\", transport built-in"));

    system->setSources(
        std::vector<AudioSourceInfo>{source(4, QStringLiteral("Speaker"), 0, QStringLiteral("built-in"), true)});
    EXPECT_FALSE(AudioDevices::builtInInputDeviceID().has_value());
}

TEST_F(AudioDevicesTest, UnreadableAnswersAreAbsentFalseZeroOrUnknown)
{
    system->setSources(std::vector<AudioSourceInfo>{source(8, QString(), 1, QStringLiteral(" usb "), false)});
    EXPECT_EQ(AudioDevices::describe(8), QStringLiteral("\"unknown\", transport usb"));
    EXPECT_EQ(AudioDevices::describe(99), QStringLiteral("\"unknown\", transport unknown"));
    EXPECT_FALSE(AudioDevices::isAlive(99));
    EXPECT_TRUE(AudioDevices::isAlive(8));
    EXPECT_EQ(AudioDevices::inputChannelCount(99), 0);

    system->setDefaultSourceID(0u);
    EXPECT_FALSE(AudioDevices::defaultInputDeviceID().has_value());
    system->setDefaultSourceID(8u);
    EXPECT_EQ(AudioDevices::defaultInputDeviceID(), 8u);

    system->setSources(std::nullopt);
    EXPECT_FALSE(AudioDevices::builtInInputDeviceID().has_value());
    EXPECT_FALSE(AudioDevices::isAlive(8));
    EXPECT_FALSE(AudioDevices::deviceName(8).has_value());

    system->setMicrophoneStatus(AudioInputSystem::MicrophoneStatus::denied);
    EXPECT_EQ(AudioDevices::microphoneStatus(), 2);
}

TEST(AudioErrorTest, TextsAndEngineFailures)
{
    struct Row {
        AudioError::Kind kind;
        const char* text;
        bool engineFailure;
    };
    const Row cases[] = {
        {AudioError::Kind::noInputDevice, "No microphone is available", false},
        {AudioError::Kind::engineUnresponsive, "The microphone didn't respond. Try again.", true},
        {AudioError::Kind::engineUnavailable, "The microphone stopped responding. Quit and reopen Talvenora Quive.",
         true},
        {AudioError::Kind::soundServerUnavailable,
         "The sound server is not available, so the microphone cannot be used.", false},
    };
    for (const Row& test : cases) {
        const AudioError error(test.kind);
        EXPECT_EQ(error.userText(), QString::fromUtf8(test.text));
        EXPECT_EQ(AudioError::isEngineFailure(error), test.engineFailure);
        EXPECT_EQ(AudioError::isEngineFailure(std::make_exception_ptr(error)), test.engineFailure);
        EXPECT_EQ(error, AudioError(test.kind, QStringLiteral("other detail")));
    }
    const AppError platform(QStringLiteral("platform"), QStringLiteral("-10868"), QStringLiteral("format"));
    EXPECT_FALSE(AudioError::isEngineFailure(platform));
}

// A server that answers but offers no input is "no microphone" to the user,
// never "the sound server is not available".
TEST(AudioErrorTest, AServerWithoutTheInputIsNoInputDevice)
{
    MicrophoneCaptureEngine engine(std::make_shared<FakeAudioInputSystem>());
    const auto kindOf = [](const std::function<void()>& call) -> std::optional<AudioError::Kind> {
        try {
            call();
        } catch (const AudioError& error) {
            EXPECT_EQ(error.userText(), QStringLiteral("No microphone is available"));
            return error.kind();
        }
        return std::nullopt;
    };
    EXPECT_EQ(kindOf([&] { engine.start(); }), AudioError::Kind::noInputDevice);
    EXPECT_EQ(kindOf([&] { engine.selectDevice(7); }), AudioError::Kind::noInputDevice);
}

}
