#pragma once
// Why a meeting track's relay stream ended without its transcript. Relay
// protocol failures of every kind arrive here as incompleteFinal: the user
// only needs to know the transcript is not whole.
#include "core/EnumTable.h"
#include "core/error/AppError.h"

namespace MeetingSpeakerStreaming {

class Failure : public AppError {
public:
    enum class Kind { connection, handshakeTimeout, invalidAudio, audioBacklog, incompleteFinal, finalTimeout };

    explicit Failure(Kind kind);
    Kind kind() const { return m_kind; }
    static QString userTextOf(Kind kind);

private:
    Kind m_kind;
};

struct FailureKindRow {
    Failure::Kind value;
    QStringView raw;
    QStringView userText;
};

}

template <>
struct EnumTable<MeetingSpeakerStreaming::Failure::Kind> {
    using Kind = MeetingSpeakerStreaming::Failure::Kind;
    static constexpr std::array<MeetingSpeakerStreaming::FailureKindRow, 6> rows{{
        {Kind::connection, u"connection", u"The speaker transcription connection ended early."},
        {Kind::handshakeTimeout, u"handshakeTimeout", u"The speaker transcription service did not start in time."},
        {Kind::invalidAudio, u"invalidAudio", u"The speaker transcription session received an invalid audio frame."},
        {Kind::audioBacklog, u"audioBacklog",
         u"The speaker transcription service could not keep up with the recording."},
        {Kind::incompleteFinal, u"incompleteFinal", u"The service ended before finalizing all of the transcription."},
        {Kind::finalTimeout, u"finalTimeout", u"The speaker transcript could not be finalized in time."},
    }};
};
static_assert(enumRowsInDeclarationOrder<MeetingSpeakerStreaming::Failure::Kind>());
