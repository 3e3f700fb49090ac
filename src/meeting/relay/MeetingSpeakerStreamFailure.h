#pragma once
// Why a meeting track's relay stream ended without its transcript. Relay
// protocol failures of every kind arrive here as incompleteFinal: the user
// only needs to know the transcript is not whole.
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

}
