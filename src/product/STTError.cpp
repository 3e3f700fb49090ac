#include "product/STTError.h"

namespace {

QString codeOf(STTError::Kind kind)
{
    switch (kind) {
    case STTError::Kind::notConfigured: return QStringLiteral("notConfigured");
    case STTError::Kind::connection: return QStringLiteral("connection");
    case STTError::Kind::server: return QStringLiteral("server");
    case STTError::Kind::incomplete: return QStringLiteral("incomplete");
    case STTError::Kind::timeout: return QStringLiteral("timeout");
    case STTError::Kind::noAudio: return QStringLiteral("noAudio");
    }
    return {};
}

QString userTextOf(STTError::Kind kind, const QString& text)
{
    switch (kind) {
    case STTError::Kind::connection: return QStringLiteral("Connection failed: ") + text;
    case STTError::Kind::timeout: return QStringLiteral("Transcription timed out");
    case STTError::Kind::noAudio: return QStringLiteral("No audio was captured");
    case STTError::Kind::notConfigured:
    case STTError::Kind::server:
    case STTError::Kind::incomplete: return text;
    }
    return text;
}

}

STTError::STTError(Kind kind, const QString& detail)
    : AppError(QStringLiteral("stt"), codeOf(kind), detail.isEmpty() ? userTextOf(kind, detail) : detail,
               userTextOf(kind, detail))
    , m_kind(kind)
    , m_detail(detail)
{
}
