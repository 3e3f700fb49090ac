#include "meeting/relay/MeetingSpeakerStreamFailure.h"

using namespace Qt::StringLiterals;

namespace MeetingSpeakerStreaming {

namespace {
QString codeOf(Failure::Kind kind)
{
    switch (kind) {
    case Failure::Kind::connection:
        return u"connection"_s;
    case Failure::Kind::handshakeTimeout:
        return u"handshakeTimeout"_s;
    case Failure::Kind::invalidAudio:
        return u"invalidAudio"_s;
    case Failure::Kind::audioBacklog:
        return u"audioBacklog"_s;
    case Failure::Kind::incompleteFinal:
        return u"incompleteFinal"_s;
    case Failure::Kind::finalTimeout:
        return u"finalTimeout"_s;
    }
    return QString();
}
}

Failure::Failure(Kind kind)
    : AppError(u"meeting-speaker-stream"_s, codeOf(kind), userTextOf(kind), userTextOf(kind))
    , m_kind(kind)
{
}

QString Failure::userTextOf(Kind kind)
{
    switch (kind) {
    case Kind::connection:
        return u"The speaker transcription connection ended early."_s;
    case Kind::handshakeTimeout:
        return u"The speaker transcription service did not start in time."_s;
    case Kind::invalidAudio:
        return u"The speaker transcription session received an invalid audio frame."_s;
    case Kind::audioBacklog:
        return u"The speaker transcription service could not keep up with the recording."_s;
    case Kind::incompleteFinal:
        return u"The service ended before finalizing all of the transcription."_s;
    case Kind::finalTimeout:
        return u"The speaker transcript could not be finalized in time."_s;
    }
    return QString();
}

}
