#pragma once
// The failure of a speech-to-text session, and of the stores that feed one
// (the recording archive, the PCM file reader). It sits in product because
// the audio area below the speech-to-text area throws it too; the
// speech-to-text area adds its classifiers around it.
#include "core/error/AppError.h"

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

private:
    STTError(Kind kind, const QString& detail);

    Kind m_kind;
    QString m_detail;
};
