#include "audio/AudioError.h"

namespace {

QString userTextOf(AudioError::Kind kind)
{
    using Kind = AudioError::Kind;
    switch (kind) {
    case Kind::noInputDevice:
        return QStringLiteral("No microphone is available");
    case Kind::engineUnresponsive:
        return QStringLiteral("The microphone didn't respond. Try again.");
    case Kind::engineUnavailable:
        return QStringLiteral("The microphone stopped responding. Quit and reopen Talvenora Quive.");
    case Kind::soundServerUnavailable:
        return QStringLiteral("The sound server is not available, so the microphone cannot be used.");
    }
    return {};
}

QString codeOf(AudioError::Kind kind)
{
    using Kind = AudioError::Kind;
    switch (kind) {
    case Kind::noInputDevice:
        return QStringLiteral("noInputDevice");
    case Kind::engineUnresponsive:
        return QStringLiteral("engineUnresponsive");
    case Kind::engineUnavailable:
        return QStringLiteral("engineUnavailable");
    case Kind::soundServerUnavailable:
        return QStringLiteral("soundServerUnavailable");
    }
    return {};
}

}

AudioError::AudioError(Kind kind, const QString& detail)
    : AppError(QStringLiteral("audio"), codeOf(kind), detail.isEmpty() ? userTextOf(kind) : detail, userTextOf(kind))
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
