#include "meeting/transcript/MeetingAudioSource.h"

#include "product/L10n.h"

using namespace Qt::StringLiterals;

QString MeetingAudioSource::summary() const
{
    if (!m_app)
        return L10n::show(u"Microphone only"_s);
    // The whole sentence is one interface text, so a language may place the
    // name where its grammar wants it.
    return L10n::show(u"Microphone and "_s + m_app->name + u" audio"_s);
}
