#pragma once
// The failure of a text-model request. The kind tells callers which case it
// is; the message is what the user sees, unchanged.
#include "core/error/AppError.h"

class LLMError : public AppError {
public:
    enum class Kind {
        notConfigured,  // the provider can't be used as set up (no key, unusable address)
    };

    static LLMError notConfigured(const QString& message)
    {
        return LLMError(Kind::notConfigured, QStringLiteral("not-configured"), message);
    }

    Kind kind() const { return m_kind; }
    const QString& message() const { return userText(); }

private:
    LLMError(Kind kind, const QString& code, const QString& message)
        : AppError(QStringLiteral("llm"), code, message, message)
        , m_kind(kind)
    {
    }

    Kind m_kind;
};
