#pragma once
// The failure of a text-model request. The kind tells callers which case it
// is; userText() is what the user sees, unchanged.
#include "core/error/AppError.h"

class LLMError : public AppError {
public:
    enum class Kind {
        notConfigured,  // the provider can't be used as set up (no key, unusable address)
    };

    static LLMError notConfigured(const QString& userText)
    {
        return LLMError(Kind::notConfigured, QStringLiteral("notConfigured"), userText);
    }

    Kind kind() const { return m_kind; }

private:
    LLMError(Kind kind, const QString& code, const QString& userText)
        : AppError(QStringLiteral("llm"), code, userText, userText)
        , m_kind(kind)
    {
    }

    Kind m_kind;
};
