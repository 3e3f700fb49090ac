#pragma once
// A failed or ended update cycle of the signed-update backend. `number` is
// the backend's stable code: noUpdate and installationCanceled end a cycle
// without it being a fault; every other code is a refusal whose user text
// says what was wrong. Nothing refused is ever installed or run.
#include "core/error/AppError.h"

class UpdateError final : public AppError {
public:
    enum class Code {
        noUpdate = 1001,
        installationCanceled = 4007,
        feedUnreachable = 2001,
        feedNotJson = 2002,
        feedUnsigned = 2003,
        feedSignatureInvalid = 2004,
        feedIncomplete = 2005,
        downloadUnreachable = 3001,
        downloadTooLarge = 3002,
        downloadCutShort = 3003,
        downloadSignatureInvalid = 3004,
        stagingUnsafe = 3005,
        diskFull = 3006,
        stagingFailed = 3007,
        installFailed = 4001,
    };
    static inline const QString domain = QStringLiteral("SignedUpdate");

    UpdateError(Code code, QString description, QString userText = {});

    Code codeValue() const { return m_code; }
    int number() const { return static_cast<int>(m_code); }

private:
    Code m_code;
};
