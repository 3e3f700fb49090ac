#include "audio/AudioError.h"

namespace {

QString userTextOf(AudioError::Kind kind)
{
    return enumRow(kind).userText.toString();
}

}

AudioError::AudioError(Kind kind, const QString& detail)
    : AppError(QStringLiteral("audio"), rawValue(kind), detail.isEmpty() ? userTextOf(kind) : detail, userTextOf(kind))
    , m_kind(kind)
{
}

bool AudioError::isEngineFailure(const std::exception& error)
{
    const auto* audio = dynamic_cast<const AudioError*>(&error);
    return audio && (audio->kind() == Kind::engineUnresponsive || audio->kind() == Kind::engineUnavailable);
}

bool AudioError::isEngineFailure(const std::exception_ptr& error)
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return isEngineFailure(e);
    } catch (...) {
        return false;
    }
}
