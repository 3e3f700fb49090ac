#include "audio/cues/SampleCueOutput.h"

#include "audio/cues/CueWave.h"
#include "core/log/Log.h"
#include "platform/SamplePlayback.h"

#include <QFile>

using namespace Qt::StringLiterals;

SampleCueOutput::SampleCueOutput()
    : SampleCueOutput(SamplePlayback::makeLive())
{
}

SampleCueOutput::SampleCueOutput(std::unique_ptr<SamplePlayback> playback)
    : m_playback(std::move(playback))
{
    Q_INIT_RESOURCE(audio);
}

SampleCueOutput::~SampleCueOutput() = default;

QString SampleCueOutput::resourcePath(SoundCue cue)
{
    return u":/audio/"_s + rawValue(cue) + u".wav"_s;
}

bool SampleCueOutput::load(SoundCue cue)
{
    const QString path = resourcePath(cue);
    if (cue == SoundCue::cancel || !QFile::exists(path))
        return false;
    CueWave wave = CueWave::read(path);
    if (!wave.ok()) {
        Log::warn(QStringLiteral("Cue sound %1 is not played: %2").arg(path, wave.refusal));
        return false;
    }
    m_playback->upload(rawValue(cue), wave.clip);
    return true;
}

void SampleCueOutput::stop(SoundCue cue)
{
    m_playback->stop(rawValue(cue));
}

void SampleCueOutput::play(SoundCue cue, float volume)
{
    m_playback->play(rawValue(cue), volume);
}
