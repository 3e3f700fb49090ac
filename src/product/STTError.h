#pragma once
// The failure of a speech-to-text session, and of the stores that feed one
// (the recording archive, the PCM file reader). It sits in product because
// the audio area below the speech-to-text area throws it too.
#include "core/EnumTable.h"
#include "core/error/AppError.h"

#include <exception>

class STTError : public AppError {
public:
    enum class Kind { notConfigured, connection, server, incomplete, timeout, noAudio };

    static STTError notConfigured(const QString& text) { return STTError(Kind::notConfigured, text); }
    static STTError connection(const QString& text) { return STTError(Kind::connection, text); }
    static STTError server(const QString& text) { return STTError(Kind::server, text); }
    static STTError incomplete(const QString& text) { return STTError(Kind::incomplete, text); }
    static STTError timeout() { return STTError(Kind::timeout, {}); }
    static STTError noAudio() { return STTError(Kind::noAudio, {}); }

    Kind kind() const { return m_kind; }
    // What the factory was given: the server's message, the reason a
    // connection failed; empty for timeout and noAudio. The sentence the
    // user sees is userText() (a connection failure prefixes the detail).
    const QString& detail() const { return m_detail; }

    // Used when a lost connection could not be replaced.
    static QString connectionLostMessage();

    // A provider message that refuses the user's key, account, quota or
    // model: trying again will not help and the user must act.
    static bool isProviderRefusal(const QString& message);
    // Only a server error is inspected; a transport error that happens to
    // mention a quota is no refusal.
    static bool isProviderRefusal(const std::exception_ptr& error);
    // Whether replacing a failed provider session is pointless: a refused
    // upgrade with 403, 429 or 503, or a server message that is a refusal or
    // names a rate or usage limit; a hosted-service error that asks for a
    // sign-in, or whose message is such a refusal.
    static bool refusesReconnect(const std::exception_ptr& error);
    // The short name of a failure for log lines ("server error", "handshake
    // HTTP 429", "sign-in required", ...).
    static QString failureKind(const std::exception_ptr& error);
    // A refused upgrade becomes an incomplete-transcript error with a text
    // for the user's card; every other error comes back unchanged.
    static std::exception_ptr refusalCardError(const std::exception_ptr& error);

private:
    STTError(Kind kind, const QString& detail);

    Kind m_kind;
    QString m_detail;
};

struct STTErrorKindRow {
    STTError::Kind value;
    QStringView raw;
};

template <>
struct EnumTable<STTError::Kind> {
    static constexpr std::array<STTErrorKindRow, 6> rows{{
        {STTError::Kind::notConfigured, u"notConfigured"},
        {STTError::Kind::connection, u"connection"},
        {STTError::Kind::server, u"server"},
        {STTError::Kind::incomplete, u"incomplete"},
        {STTError::Kind::timeout, u"timeout"},
        {STTError::Kind::noAudio, u"noAudio"},
    }};
};
static_assert(enumRowsInDeclarationOrder<STTError::Kind>());
