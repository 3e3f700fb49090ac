#pragma once
// The sound server refused us, went away or did not answer in time. The
// capture turns it into the user's audio error.
#include "core/error/AppError.h"

class SoundServerError : public AppError {
public:
    explicit SoundServerError(QString code, QString description)
        : AppError(QStringLiteral("soundserver"), std::move(code), std::move(description),
                   QStringLiteral("The sound server is not available, so the microphone cannot be used."))
    {
    }
};
