#include "audio/AudioError.h"

namespace {
QString describe(AudioError::Case kind, const QString& detail)
{
    return detail.isEmpty() ? AudioError::userTextFor(kind) : detail;
}
}

AudioError::AudioError(Case kind, const QString& detail)
    : AppError(QStringLiteral("audio"), codeFor(kind), describe(kind, detail), userTextFor(kind))
    , m_kind(kind)
{
}

QString AudioError::userTextFor(Case kind)
{
    switch (kind) {
    case Case::noInputDevice:
        return QStringLiteral("No microphone is available");
    case Case::engineUnresponsive:
        return QStringLiteral("The microphone didn't respond. Try again.");
    case Case::engineUnavailable:
        return QStringLiteral("The microphone stopped responding. Quit and reopen Talvenora Quive.");
    case Case::soundServerUnavailable:
        return QStringLiteral("The sound server is not available, so the microphone cannot be used.");
    }
    return {};
}

QString AudioError::codeFor(Case kind)
{
    switch (kind) {
    case Case::noInputDevice:
        return QStringLiteral("noInputDevice");
    case Case::engineUnresponsive:
        return QStringLiteral("engineUnresponsive");
    case Case::engineUnavailable:
        return QStringLiteral("engineUnavailable");
    case Case::soundServerUnavailable:
        return QStringLiteral("soundServerUnavailable");
    }
    return {};
}

bool AudioError::isEngineFailure(const std::exception& error)
{
    const auto* audio = dynamic_cast<const AudioError*>(&error);
    return audio && (audio->kind() == Case::engineUnresponsive || audio->kind() == Case::engineUnavailable);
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
