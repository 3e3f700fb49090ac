#pragma once
// In-memory output devices for tests and the mock mode: devices can be
// plugged and unplugged, refuse writes, and round the values they take.
#include "platform/OutputVolumeControl.h"

#include <QMap>
#include <functional>

class FakeOutputVolume : public OutputVolumeControl {
public:
    struct Device {
        float volume = 1.0f;
        bool settable = true;
        // Applied to every value written, as a device with coarse steps does.
        std::function<float(float)> rounding;
    };

    void plug(const QString& uid, Device device) { m_devices.insert(uid, std::move(device)); }
    void unplug(const QString& uid) { m_devices.remove(uid); }
    void setDefault(const std::optional<QString>& uid) { m_default = uid; }
    Device* device(const QString& uid) { return m_devices.contains(uid) ? &m_devices[uid] : nullptr; }
    int writes() const { return m_writes; }

    std::optional<QString> defaultDeviceUID() override { return m_default; }
    std::optional<float> volume(const QString& deviceUID) override;
    bool setVolume(float volume, const QString& deviceUID) override;

private:
    QMap<QString, Device> m_devices;
    std::optional<QString> m_default;
    int m_writes = 0;
};
