#include "meeting/relay/MeetingSpeakerStreamFailure.h"

namespace MeetingSpeakerStreaming {

Failure::Failure(Kind kind)
    : AppError(QStringLiteral("meeting-speaker-stream"), ::rawValue(kind), userTextOf(kind), userTextOf(kind))
    , m_kind(kind)
{
}

QString Failure::userTextOf(Kind kind)
{
    return enumRow(kind).userText.toString();
}

}
