#pragma once
// The capture's failures, each with the sentence the user sees.
#include "core/EnumTable.h"
#include "core/error/AppError.h"

#include <exception>

class AudioError : public AppError {
public:
    enum class Kind {
        noInputDevice,
        engineUnresponsive,
        engineUnavailable,
        // The sound server refused the connection or did not answer in time
        // (there is no per-application microphone permission on Linux; this
        // is what stands in for "not allowed").
        soundServerUnavailable,
        // The microphone's samples could not be converted to the session's
        // format (the resampler refused them or could not be made).
        conversion,
    };

    // `detail` is the technical description; without one the user text
    // stands in for it.
    explicit AudioError(Kind kind, const QString& detail = {});

    static AudioError noInputDevice(const QString& detail = {}) { return AudioError(Kind::noInputDevice, detail); }
    static AudioError engineUnresponsive(const QString& detail = {})
    {
        return AudioError(Kind::engineUnresponsive, detail);
    }
    static AudioError engineUnavailable(const QString& detail = {})
    {
        return AudioError(Kind::engineUnavailable, detail);
    }
    static AudioError soundServerUnavailable(const QString& detail = {})
    {
        return AudioError(Kind::soundServerUnavailable, detail);
    }
    static AudioError conversion(const QString& detail = {}) { return AudioError(Kind::conversion, detail); }

    Kind kind() const { return m_kind; }

    // True exactly for an AudioError that says the engine hung or may not be
    // made: the capture never retries those and never falls back.
    static bool isEngineFailure(const std::exception& error);
    static bool isEngineFailure(const std::exception_ptr& error);

    // Errors compare equal by kind.
    friend bool operator==(const AudioError& a, const AudioError& b) { return a.m_kind == b.m_kind; }

private:
    Kind m_kind;
};

struct AudioErrorKindRow {
    AudioError::Kind value;
    QStringView raw; // the error's code
    QStringView userText;
};

template <>
struct EnumTable<AudioError::Kind> {
    static constexpr std::array<AudioErrorKindRow, 5> rows{{
        {AudioError::Kind::noInputDevice, u"noInputDevice", u"No microphone is available"},
        {AudioError::Kind::engineUnresponsive, u"engineUnresponsive", u"The microphone didn't respond. Try again."},
        {AudioError::Kind::engineUnavailable, u"engineUnavailable",
         u"The microphone stopped responding. Quit and reopen Talvenora Quive."},
        {AudioError::Kind::soundServerUnavailable, u"soundServerUnavailable",
         u"The sound server is not available, so the microphone cannot be used."},
        {AudioError::Kind::conversion, u"conversion", u"Microphone audio conversion failed"},
    }};
};
static_assert(enumRowsInDeclarationOrder<AudioError::Kind>());
