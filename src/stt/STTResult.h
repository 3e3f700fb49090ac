#pragma once
// The one outcome of a speech-to-text session: the final transcript, or the
// failure (usually an STTError) as an exception the owner may rethrow.
#include <QString>
#include <exception>

class STTResult {
public:
    static STTResult success(QString text) { return STTResult(std::move(text), nullptr); }
    static STTResult failure(std::exception_ptr error) { return STTResult({}, std::move(error)); }

    bool isSuccess() const { return !m_error; }
    // The transcript; empty for a failure.
    const QString& text() const { return m_text; }
    const std::exception_ptr& error() const { return m_error; }

private:
    STTResult(QString text, std::exception_ptr error)
        : m_text(std::move(text))
        , m_error(std::move(error))
    {
    }

    QString m_text;
    std::exception_ptr m_error;
};
