#include "meeting/capture/MeetingTapFrames.h"

#include "core/queue/SerialQueue.h"

#include <QtEndian>
#include <cmath>

MeetingTapFrames::MeetingTapFrames(double rate, OnFrame onFrame, Fail fail)
    : m_rate(rate)
    , m_onFrame(std::move(onFrame))
    , m_fail(std::move(fail))
    , m_queue(std::make_unique<SerialQueue>(QStringLiteral("com.talvenora.quive.meeting-app-audio")))
{
}

MeetingTapFrames::~MeetingTapFrames()
{
    m_queue.reset();
}

void MeetingTapFrames::failLocked(const MeetingCaptureError& error)
{
    if (m_closed)
        return;
    m_closed = true;
    if (m_fail)
        m_fail(error);
}

void MeetingTapFrames::accept(const std::vector<ApplicationAudioTap::Buffer>& buffers,
                              std::optional<uint64_t> firstSampleNanos)
{
    {
        std::lock_guard lock(m_lock);
        if (m_closed)
            return;
    }
    const auto failure = [this](MeetingCaptureError::Kind kind) {
        std::lock_guard lock(m_lock);
        failLocked(kind);
    };
    if (buffers.empty())
        return;
    if (buffers.size() > 1)
        return failure(MeetingCaptureError::Kind::unsupportedFormat);
    const ApplicationAudioTap::Buffer& buffer = buffers.front();
    if (buffer.bytes == 0 || !buffer.data)
        return;
    if (buffer.channels != 1 || buffer.bytes % sizeof(float) != 0 || buffer.bytes > maximumBufferBytes)
        return failure(MeetingCaptureError::Kind::unsupportedFormat);
    if (!firstSampleNanos || *firstSampleNanos == 0)
        return failure(MeetingCaptureError::Kind::droppedFrames);
    if (!m_pending.try_acquire())
        return failure(MeetingCaptureError::Kind::droppedFrames);

    std::vector<float> copy(buffer.bytes / sizeof(float));
    std::memcpy(copy.data(), buffer.data, buffer.bytes);
    const uint64_t stamp = *firstSampleNanos;

    std::lock_guard lock(m_lock);
    if (m_closed) {
        m_pending.release();
        return;
    }
    m_received = true;
    m_queue->async([this, copy = std::move(copy), stamp] {
        const MeetingCaptureFrame frame{
            .pcm16 = convert(copy.data(), copy.size()), .sampleRate = m_rate, .firstFrameHostTimeNanos = stamp};
        if (m_onFrame)
            m_onFrame(frame);
        m_pending.release();
    });
}

bool MeetingTapFrames::close()
{
    bool received = false;
    {
        std::lock_guard lock(m_lock);
        m_closed = true;
        received = m_received;
    }
    m_queue->sync([] {});
    return received;
}

bool MeetingTapFrames::received()
{
    std::lock_guard lock(m_lock);
    return m_received;
}

QByteArray MeetingTapFrames::convert(const float* samples, std::size_t count)
{
    QByteArray bytes(qsizetype(count) * 2, Qt::Uninitialized);
    auto* out = reinterpret_cast<uchar*>(bytes.data());
    for (std::size_t i = 0; i < count; ++i) {
        const float x = samples[i];
        int16_t value = 0;
        if (!std::isfinite(x))
            value = 0;
        else if (x <= -1.0f)
            value = -32768;
        else if (x > 1.0f)
            value = 32767;
        else if (x < 0.0f)
            value = int16_t(std::lround(double(x) * 32768.0));
        else
            value = int16_t(std::lround(double(x) * 32767.0));
        qToLittleEndian(value, out + 2 * i);
    }
    return bytes;
}
