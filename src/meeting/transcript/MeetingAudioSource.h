#pragma once
// What a meeting records: the microphone only, or the microphone and one
// meeting application's audio.
#include "meeting/transcript/MeetingAppSource.h"

#include <optional>

class MeetingAudioSource {
public:
    static MeetingAudioSource microphoneOnly() { return MeetingAudioSource(std::nullopt); }
    static MeetingAudioSource meetingApp(MeetingAppSource source) { return MeetingAudioSource(std::move(source)); }

    bool isMicrophoneOnly() const { return !m_app.has_value(); }
    // The application, for a meeting that records one.
    const std::optional<MeetingAppSource>& app() const { return m_app; }
    // "Microphone only", or "Microphone and <name> audio", in the interface language.
    QString summary() const;

    bool operator==(const MeetingAudioSource&) const = default;

private:
    explicit MeetingAudioSource(std::optional<MeetingAppSource> app)
        : m_app(std::move(app))
    {
    }
    std::optional<MeetingAppSource> m_app;
};

inline size_t qHash(const MeetingAudioSource& source, size_t seed = 0)
{
    return source.app() ? qHash(*source.app(), seed) : qHash(QString(), seed);
}
