#include "platform/SoundServerError.h"

namespace {

QString codeOf(SoundServerError::Kind kind)
{
    using Kind = SoundServerError::Kind;
    switch (kind) {
    case Kind::mainloop:
        return QStringLiteral("mainloop");
    case Kind::context:
        return QStringLiteral("context");
    case Kind::refused:
        return QStringLiteral("refused");
    case Kind::timeout:
        return QStringLiteral("timeout");
    case Kind::operation:
        return QStringLiteral("operation");
    case Kind::stream:
        return QStringLiteral("stream");
    case Kind::noSuchSource:
        return QStringLiteral("noSuchSource");
    case Kind::noSource:
        return QStringLiteral("noSource");
    case Kind::badFormat:
        return QStringLiteral("badFormat");
    }
    return {};
}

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
    : AppError(QStringLiteral("soundserver"), codeOf(kind), std::move(description),
               userTextOf(isMissingInputKind(kind)))
    , m_kind(kind)
{
}

bool SoundServerError::isMissingInput() const
{
    return isMissingInputKind(m_kind);
}
