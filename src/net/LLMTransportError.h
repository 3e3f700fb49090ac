#pragma once
// A model request that got no usable HTTP reply: the budget ran out, the
// connection failed, or the reply was cut off. The kinds mirror the URL
// loading errors the call log classifies; urlCode() is the number the
// failure line carries for them.
#include "core/error/AppError.h"

class LLMTransportError : public AppError {
public:
    enum class Kind {
        timedOut, // the call's budget or the transport deadline passed
        cancelled, // the transport itself abandoned the request
        cannotFindHost,
        cannotConnect,
        connectionLost,
        notConnected, // no usable network
        secureConnectionFailed,
        redirectRefused, // a redirect to another origin, refused for a request with a key
        other,
    };

    static LLMTransportError timedOut();
    static LLMTransportError cancelled();
    static LLMTransportError cannotFindHost();
    static LLMTransportError cannotConnect();
    static LLMTransportError connectionLost();
    static LLMTransportError notConnected();
    static LLMTransportError secureConnectionFailed();
    static LLMTransportError redirectRefused();
    static LLMTransportError other();

    Kind kind() const { return m_kind; }
    // The URL-loading error code of the kind (-1001 for a time-out, -999 for
    // a cancellation, ...), as the failure log line writes it.
    int urlCode() const;

private:
    LLMTransportError(Kind kind, const QString& code, const QString& userText);

    Kind m_kind;
};
