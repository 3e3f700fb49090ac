#include "platform/fake/FakeOutputVolume.h"

#include <algorithm>

std::optional<float> FakeOutputVolume::volume(const QString& deviceUID)
{
    const auto it = m_devices.constFind(deviceUID);
    if (it == m_devices.constEnd())
        return std::nullopt;
    return it->volume;
}

bool FakeOutputVolume::setVolume(float volume, const QString& deviceUID)
{
    const auto it = m_devices.find(deviceUID);
    if (it == m_devices.end() || !it->settable)
        return false;
    const float clamped = std::clamp(volume, 0.0f, 1.0f);
    it->volume = it->rounding ? it->rounding(clamped) : clamped;
    ++m_writes;
    return true;
}
