#include "platform/SoundServerError.h"

namespace {

QString userTextOf(bool missingInput)
{
    return missingInput ? QStringLiteral("No microphone is available")
                        : QStringLiteral("The sound server is not available, so the microphone cannot be used.");
}

bool isMissingInputKind(SoundServerError::Kind kind)
{
    using Kind = SoundServerError::Kind;
    return kind == Kind::noSuchSource || kind == Kind::noSource || kind == Kind::badFormat;
}

}

SoundServerError::SoundServerError(Kind kind, QString description)
    : AppError(QStringLiteral("soundserver"), rawValue(kind), std::move(description),
               userTextOf(isMissingInputKind(kind)))
    , m_kind(kind)
{
}

bool SoundServerError::isMissingInput() const
{
    return isMissingInputKind(m_kind);
}
