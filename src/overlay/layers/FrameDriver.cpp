#include "overlay/layers/FrameDriver.h"

FrameDriver::FrameDriver(Clock& clock, std::function<bool(Clock::Duration now)> frame)
    : m_clock(clock)
    , m_frame(std::move(frame))
{
}

void FrameDriver::kick()
{
    if (m_timer)
        return;
    m_timer = std::make_unique<OverlayStrictTimer>(m_clock, interval, interval, [this] { onFrame(); });
}

void FrameDriver::onFrame()
{
    ++m_frames;
    if (!m_frame(m_clock.uptime()))
        m_timer.reset();
}
