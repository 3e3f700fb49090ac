#include "audio/TestAudioFileEngine.h"

#include "audio/AudioPCMBuffer.h"
#include "core/error/AppError.h"

#include <QFileInfo>
#include <algorithm>

namespace {

QString errorText(const std::exception& error)
{
    if (const auto* app = dynamic_cast<const AppError*>(&error))
        return app->userText();
    return QString::fromLocal8Bit(error.what());
}

// Whole frames in `elapsed`, exactly (nanoseconds times the rate stays far
// inside 64 bits for any real capture).
long long framesIn(Clock::Duration elapsed)
{
    return elapsed.count() * static_cast<long long>(TestAudioFileEngine::sampleRate) / 1'000'000'000LL;
}

}

TestAudioFileEngine::TestAudioFileEngine(LogFunction log, Clock& clock, bool paced, NextClip nextClip,
                                         TestAudioClip::Loader load)
    : m_log(std::move(log))
    , m_clock(clock)
    , m_paced(paced)
    , m_nextClip(std::move(nextClip))
    , m_load(std::move(load))
    , m_queue(QStringLiteral("com.vek.vorlentic.test-audio"))
{
}

TestAudioFileEngine::~TestAudioFileEngine()
{
    std::lock_guard guard(m_lock);
    m_running = false;
    m_timer.cancel();
}

bool TestAudioFileEngine::isRunning()
{
    std::lock_guard guard(m_lock);
    return m_running;
}

uint32_t TestAudioFileEngine::deviceID()
{
    std::lock_guard guard(m_lock);
    return m_selectedDevice;
}

std::function<void()> TestAudioFileEngine::onConfigurationChange() const
{
    std::lock_guard guard(m_lock);
    return m_onConfigurationChange;
}

void TestAudioFileEngine::setOnConfigurationChange(std::function<void()> callback)
{
    std::lock_guard guard(m_lock);
    m_onConfigurationChange = std::move(callback); // stored only: files never change configuration
}

void TestAudioFileEngine::selectDevice(uint32_t id)
{
    std::lock_guard guard(m_lock);
    m_selectedDevice = id;
}

void TestAudioFileEngine::installTap(TapBlock block, std::optional<AudioFormat>)
{
    // Decoding happens outside the lock, before the swap.
    std::vector<float> samples;
    if (const std::optional<QString> clip = m_nextClip ? m_nextClip() : std::nullopt) {
        const QString name = QFileInfo(*clip).fileName();
        try {
            TestAudioClip::Decoded decoded = m_load(*clip, sampleRate);
            m_log(QStringLiteral("test audio: %1 %2s")
                      .arg(name, QString::number(std::chrono::duration<double>(decoded.sourceLength).count(), 'f', 1)));
            samples = std::move(decoded.samples);
        } catch (const std::exception& error) {
            m_log(QStringLiteral("test audio: cannot read %1 (%2); delivering silence").arg(name, errorText(error)));
        }
    }
    std::lock_guard guard(m_lock);
    m_receiver = std::move(block);
    m_clip = std::move(samples);
    m_clipStartedAt = m_clock.uptime();
    m_framesDelivered = 0;
}

void TestAudioFileEngine::removeTap()
{
    std::lock_guard guard(m_lock);
    m_receiver = nullptr;
}

void TestAudioFileEngine::start()
{
    std::lock_guard guard(m_lock);
    if (m_running)
        return;
    m_running = true;
    if (!m_paced)
        return;
    // Deliveries run on the queue, like a sound server's callbacks. The
    // queue is a member and outlives every one of them: the destructor
    // cancels the pending one before the queue's thread is joined. A stop
    // and a new start begin a new run, so a delivery of the old one still
    // under way does not arm a second chain.
    m_queue.async([this, run = ++m_pacingRun] { armPacing(run); });
}

void TestAudioFileEngine::armPacing(std::uint64_t run)
{
    std::lock_guard guard(m_lock);
    if (!m_running || run != m_pacingRun)
        return;
    m_timer = m_clock.schedule(pacingInterval, [this, run] {
        deliverDueAudio();
        armPacing(run);
    });
}

void TestAudioFileEngine::stop()
{
    TimerHandle timer;
    {
        std::lock_guard guard(m_lock);
        m_running = false;
        timer = std::exchange(m_timer, TimerHandle());
    }
    timer.cancel();
}

void TestAudioFileEngine::rebuild()
{
    stop();
    std::lock_guard guard(m_lock);
    m_receiver = nullptr;
    m_selectedDevice = 0;
}

void TestAudioFileEngine::deliverDueAudio()
{
    std::vector<AudioPCMBuffer> buffers;
    TapBlock receiver;
    {
        std::lock_guard guard(m_lock);
        if (!m_running || !m_receiver)
            return;
        const long long due = framesIn(m_clock.uptime() - m_clipStartedAt);
        long long pending = due - m_framesDelivered;
        while (pending > 0) {
            const auto count = uint32_t(std::min<long long>(pending, maximumBufferFrames));
            AudioPCMBuffer buffer(m_inputFormat, count);
            float* out = buffer.floatData();
            if (!out)
                break;
            buffer.setFrameLength(count);
            const auto clipSize = static_cast<long long>(m_clip.size());
            for (uint32_t i = 0; i < count; ++i) {
                const long long index = m_framesDelivered + i;
                out[i] = index < clipSize ? m_clip[std::size_t(index)] : 0.0f;
            }
            m_framesDelivered += count;
            pending -= count;
            buffers.push_back(std::move(buffer));
        }
        receiver = m_receiver;
    }
    for (const AudioPCMBuffer& buffer : buffers)
        receiver(buffer);
}
