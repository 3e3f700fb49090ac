#include "audio/AudioDevices.h"

#include "platform/AudioInputSystem.h"

namespace {

std::optional<AudioSourceInfo> sourceOf(uint32_t id)
{
    if (id == 0)
        return std::nullopt;
    const auto sources = AudioInputSystem::shared()->sources();
    if (!sources)
        return std::nullopt;
    for (const auto& source : *sources)
        if (source.id == id)
            return source;
    return std::nullopt;
}

}

namespace AudioDevices {

std::optional<uint32_t> defaultInputDeviceID()
{
    const auto id = AudioInputSystem::shared()->defaultSourceID();
    if (!id || *id == 0)
        return std::nullopt;
    return id;
}

std::optional<uint32_t> builtInInputDeviceID()
{
    const auto sources = AudioInputSystem::shared()->sources();
    if (!sources)
        return std::nullopt;
    for (const auto& source : *sources)
        if (source.isBuiltIn && source.channelCount > 0 && source.id != 0)
            return source.id;
    return std::nullopt;
}

bool isAlive(uint32_t id)
{
    return sourceOf(id).has_value();
}

bool isBluetooth(uint32_t id)
{
    const auto source = sourceOf(id);
    return source && source->isBluetooth;
}

std::optional<QString> deviceName(uint32_t id)
{
    const auto source = sourceOf(id);
    if (!source)
        return std::nullopt;
    const QString& name = source->description.isEmpty() ? source->name : source->description;
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

QString transportName(uint32_t id)
{
    const auto source = sourceOf(id);
    if (!source || source->transport.trimmed().isEmpty())
        return QStringLiteral("unknown");
    return source->transport.trimmed();
}

int inputChannelCount(uint32_t id)
{
    const auto source = sourceOf(id);
    return source ? int(source->channelCount) : 0;
}

QString describe(uint32_t id)
{
    return QLatin1Char('"') + deviceName(id).value_or(QStringLiteral("unknown")) + QStringLiteral("\", transport ")
        + transportName(id);
}

int microphoneStatus()
{
    return int(AudioInputSystem::shared()->microphoneStatus());
}

}
