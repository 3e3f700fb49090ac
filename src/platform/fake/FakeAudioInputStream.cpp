#include "platform/fake/FakeAudioInputStream.h"

#include "platform/SoundServerError.h"
#include "platform/fake/FakeAudioInputSystem.h"

FakeAudioInputStream::FakeAudioInputStream(FakeAudioInputSystem& system)
    : m_system(system)
{
}

FakeAudioInputStream::~FakeAudioInputStream()
{
    std::lock_guard lock(m_system.m_mutex);
    if (m_system.m_lastStream == this)
        m_system.m_lastStream = nullptr;
}

uint32_t FakeAudioInputStream::sourceID()
{
    std::lock_guard lock(m_mutex);
    if (m_selected != 0)
        return m_system.source(m_selected) ? m_selected : 0;
    return m_system.defaultSourceID().value_or(0);
}

AudioInputFormat FakeAudioInputStream::sourceFormat()
{
    const auto source = m_system.source(sourceID());
    return source ? AudioInputFormat{source->sampleRate, source->channelCount} : AudioInputFormat{};
}

AudioInputFormat FakeAudioInputStream::streamFormat()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_requested)
            return *m_requested;
    }
    return sourceFormat();
}

bool FakeAudioInputStream::isBluetooth()
{
    const auto source = m_system.source(sourceID());
    return source && source->isBluetooth;
}

void FakeAudioInputStream::selectSource(uint32_t id)
{
    if (!m_system.source(id))
        throw SoundServerError::noSuchSource(QStringLiteral("Input %1 does not exist").arg(id));
    std::lock_guard lock(m_mutex);
    m_selected = id;
}

void FakeAudioInputStream::setRequestedFormat(std::optional<AudioInputFormat> format)
{
    std::lock_guard lock(m_mutex);
    m_requested = format;
}

void FakeAudioInputStream::setReader(Reader reader)
{
    std::lock_guard lock(m_mutex);
    m_reader = std::move(reader);
}

void FakeAudioInputStream::start()
{
    if (sourceID() == 0)
        throw SoundServerError::noSource(QStringLiteral("The sound server has no input"));
    std::lock_guard lock(m_mutex);
    m_running = true;
}

void FakeAudioInputStream::stop()
{
    std::lock_guard lock(m_mutex);
    m_running = false;
}

bool FakeAudioInputStream::isRunning()
{
    std::lock_guard lock(m_mutex);
    return m_running;
}

void FakeAudioInputStream::setOnChange(std::function<void()> onChange)
{
    std::lock_guard lock(m_mutex);
    m_onChange = std::move(onChange);
}

void FakeAudioInputStream::deliver(const float* samples, uint32_t frames)
{
    const AudioInputFormat format = streamFormat();
    Reader reader;
    {
        std::lock_guard lock(m_mutex);
        if (!m_running)
            return;
        reader = m_reader;
    }
    if (reader)
        reader(samples, frames, format);
}

void FakeAudioInputStream::reportChange()
{
    std::function<void()> onChange;
    {
        std::lock_guard lock(m_mutex);
        onChange = m_onChange;
    }
    if (onChange)
        onChange();
}
