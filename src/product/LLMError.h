#pragma once
// The failure of a text-model request. The kind tells callers which case it
// is; userText() is the complete sentence the user sees.
#include "core/error/AppError.h"

class LLMError : public AppError {
public:
    enum class Kind {
        notConfigured, // no usable client, key or address; the message is the whole user text
        http, // the provider answered with a failure status or refused a request feature
        badResponse, // the reply is unusable
        refused, // the model declined to answer
        outputLimit, // the answer stopped at the output-token limit
    };

    static LLMError notConfigured(const QString& message);
    static LLMError http(int status, const QString& body);
    static LLMError badResponse(const QString& detail);
    static LLMError refused();
    static LLMError outputLimit();

    // The user text of an HTTP failure: the provider's own error message when
    // its JSON body carries one, otherwise a sentence chosen by status.
    static QString describe(int status, const QString& body);

    Kind kind() const { return m_kind; }
    // http: the reply body; badResponse: the detail.
    const QString& body() const { return m_text; }
    const QString& detail() const { return m_text; }
    // http only; 0 otherwise.
    int status() const { return m_status; }

private:
    LLMError(Kind kind, const QString& code, int status, const QString& text, const QString& userText);

    Kind m_kind;
    int m_status = 0;
    QString m_text;
};
