#pragma once
// A capture engine driven by the test: devices with their formats and
// transport, starts that fail on chosen devices, and buffers delivered to
// the tap on the test's thread.
#include "audio/AudioCaptureEngine.h"
#include "audio/AudioPCMBuffer.h"
#include "core/error/AppError.h"

#include <QStringList>
#include <cmath>
#include <map>
#include <set>
#include <vector>

class FakeCaptureEngine : public AudioCaptureEngine {
public:
    struct Device {
        AudioFormat hardware = AudioFormat::float32(48000, 1);
        bool bluetooth = false;
    };

    std::map<uint32_t, Device> devices{{1, {}}};
    uint32_t defaultDevice = 1;
    uint32_t current = 1;
    // A graph that does not match its hardware (after a rebuild it does).
    std::optional<AudioFormat> graphOverride;
    std::set<uint32_t> failingStarts; // start fails while on these devices
    int failNextStarts = 0;
    bool running = false;
    bool needsRebuildFlag = false;
    TapBlock tap;
    std::optional<AudioFormat> tapFormat;
    std::function<void()> configurationChange;
    QStringList calls;
    int rebuilds = 0;

    bool isRunning() override { return running; }
    uint32_t deviceID() override { return current; }
    AudioFormat hardwareFormat() override { return devices.count(current) ? devices[current].hardware : AudioFormat{}; }
    AudioFormat inputFormat() override
    {
        if (graphOverride)
            return *graphOverride;
        if (tapFormat)
            return *tapFormat;
        return hardwareFormat();
    }
    bool isBluetoothInput() override { return devices.count(current) && devices[current].bluetooth; }
    std::function<void()> onConfigurationChange() const override { return configurationChange; }
    void setOnConfigurationChange(std::function<void()> callback) override
    {
        configurationChange = std::move(callback);
    }
    void prepare() override { calls << QStringLiteral("prepare"); }
    void selectDevice(uint32_t id) override
    {
        calls << QStringLiteral("select %1").arg(id);
        if (!devices.count(id))
            throw AppError(QStringLiteral("platform"), QStringLiteral("-50"), QStringLiteral("no such device"));
        current = id;
    }
    void installTap(TapBlock block, std::optional<AudioFormat> format) override
    {
        calls << QStringLiteral("installTap");
        tap = std::move(block);
        tapFormat = format;
    }
    void removeTap() override
    {
        calls << QStringLiteral("removeTap");
        tap = nullptr;
    }
    void start() override
    {
        calls << QStringLiteral("start");
        if (failNextStarts > 0 || failingStarts.count(current)) {
            if (failNextStarts > 0)
                --failNextStarts;
            throw AppError(QStringLiteral("platform"), QStringLiteral("-10868"),
                           QStringLiteral("format not supported"));
        }
        running = true;
    }
    void stop() override
    {
        calls << QStringLiteral("stop");
        running = false;
    }
    void rebuild() override
    {
        calls << QStringLiteral("rebuild");
        ++rebuilds;
        running = false;
        tap = nullptr;
        tapFormat.reset();
        graphOverride.reset();
        needsRebuildFlag = false;
        current = devices.count(defaultDevice) ? defaultDevice : 0;
    }
    bool needsRebuild() const override { return needsRebuildFlag; }

    // Hands `frames` of a 440 Hz tone in the device's format to the tap.
    void deliver(uint32_t frames, double amplitude = 0.5)
    {
        if (!tap || !running)
            return;
        const AudioFormat format = inputFormat();
        std::vector<float> samples(size_t(frames) * format.channelCount);
        for (uint32_t i = 0; i < frames; ++i) {
            const float value = float(amplitude * std::sin(2 * M_PI * 440 * double(m_phase++) / format.sampleRate));
            for (uint32_t c = 0; c < format.channelCount; ++c)
                samples[size_t(i) * format.channelCount + c] = value;
        }
        tap(AudioPCMBuffer::copyOfFloat(format, samples.data(), frames));
    }
    // The tap of an earlier installation, kept by a test to play it late.
    TapBlock currentTap() const { return tap; }

private:
    uint64_t m_phase = 0;
};
