#pragma once
// An application tap for tests: the playback streams, the format and the
// failures are what the test sets; the test delivers blocks through
// `deliver` as the sound server's thread would and fires `change`. It
// records the calls the capture made, in order.
#include "platform/ApplicationAudioTap.h"
#include "platform/SoundServerError.h"

#include <QStringList>
#include <mutex>

using namespace Qt::StringLiterals;

struct ScriptedAudioTapScript {
    std::vector<ApplicationAudioTap::PlaybackStream> streams;
    ApplicationAudioTap::Format format{.isFloat = true,
                                       .isBigEndian = false,
                                       .sampleRate = 48000,
                                       .channels = 1,
                                       .bitsPerChannel = 32,
                                       .bytesPerFrame = 4};
    // The step that throws ("list", "open", "format", "start", "stop").
    QString failAt;
    QStringList calls;
    QString openedName;
    ApplicationAudioTap::Reader reader;
    std::function<void()> onChange;
};

class ScriptedAudioTap final : public ApplicationAudioTap {
public:
    explicit ScriptedAudioTap(std::shared_ptr<ScriptedAudioTapScript> script)
        : m_script(std::move(script))
    {
    }

    std::vector<PlaybackStream> playbackStreams() override
    {
        step(u"list"_s);
        return m_script->streams;
    }
    void open(uint32_t index, const QString& name) override
    {
        step(QStringLiteral("open %1").arg(index), u"open"_s);
        m_script->openedName = name;
    }
    Format format() override
    {
        step(u"format"_s);
        return m_script->format;
    }
    void setOnChange(std::function<void()> onChange) override
    {
        m_script->calls << (onChange ? u"watch"_s : u"unwatch"_s);
        m_script->onChange = std::move(onChange);
    }
    void setReader(Reader reader) override
    {
        m_script->calls << (reader ? u"read"_s : u"unread"_s);
        m_script->reader = std::move(reader);
    }
    void start() override { step(u"start"_s); }
    void stop() override { step(u"stop"_s); }
    void close() override { m_script->calls << u"close"_s; }

private:
    void step(const QString& call, const QString& name = {})
    {
        m_script->calls << call;
        if (m_script->failAt == (name.isEmpty() ? call : name))
            throw SoundServerError::stream(QStringLiteral("refused by the script"));
    }

    std::shared_ptr<ScriptedAudioTapScript> m_script;
};
