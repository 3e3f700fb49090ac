#pragma once
// The three ways a streamed verifier answer can fail. It carries no user text
// of its own: a verifier that fails this way falls back on the caller's
// handling of a failed check.
#include "core/error/AppError.h"

class VerifierStreamError : public AppError {
public:
    enum class Kind {
        malformed, // a line, event or chunk the parser does not accept, or a reply that is not an event stream
        incomplete, // the stream ended, or sent its end marker, before the answer was finished
        oversized, // the stream passed one of its byte limits
    };

    static VerifierStreamError malformed() { return {Kind::malformed, QStringLiteral("malformed")}; }
    static VerifierStreamError incomplete() { return {Kind::incomplete, QStringLiteral("incomplete")}; }
    static VerifierStreamError oversized() { return {Kind::oversized, QStringLiteral("oversized")}; }

    Kind kind() const { return m_kind; }

private:
    VerifierStreamError(Kind kind, const QString& code)
        : AppError(QStringLiteral("verifier-stream"), code, QStringLiteral("Verifier stream ") + code)
        , m_kind(kind)
    {
    }

    Kind m_kind;
};
