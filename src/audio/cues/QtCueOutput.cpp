#include "audio/cues/QtCueOutput.h"

#include <QFile>
#include <QSoundEffect>
#include <QUrl>

using namespace Qt::StringLiterals;

QtCueOutput::QtCueOutput()
{
    Q_INIT_RESOURCE(audio);
}

QtCueOutput::~QtCueOutput() = default;

QString QtCueOutput::resourcePath(SoundCue cue)
{
    return u":/audio/"_s + rawValue(cue) + u".wav"_s;
}

bool QtCueOutput::load(SoundCue cue)
{
    if (m_effects.contains(cue))
        return true;
    const QString path = resourcePath(cue);
    if (cue == SoundCue::cancel || !QFile::exists(path))
        return false;
    auto effect = std::make_shared<QSoundEffect>();
    effect->setSource(QUrl(u"qrc"_s + path));
    m_effects.insert(cue, std::move(effect));
    return true;
}

void QtCueOutput::stop(SoundCue cue)
{
    if (const auto effect = m_effects.value(cue))
        effect->stop();
}

void QtCueOutput::play(SoundCue cue, float volume)
{
    if (const auto effect = m_effects.value(cue)) {
        effect->setVolume(volume);
        effect->play();
    }
}
