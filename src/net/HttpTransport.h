#pragma once
// What a model client sends its requests through: the shared HttpSession in
// the product, a scripted transport in tests (LLMConnectionPool::installFixture).
//
// A reply's body is handed to a reader piece by piece as it arrives, so a
// streamed answer is parsed while it comes in and reading stops the moment
// the reader has all it needs. The reader runs on the transport's thread; it
// may throw, which aborts the reply and ends send() with that error.
#include "core/async/CancellationToken.h"
#include "net/HttpRequest.h"
#include "net/HttpResponseHead.h"

#include <QByteArrayView>
#include <QCoro/QCoroTask>
#include <functional>

class HttpTransport {
public:
    // Returns true when it needs no more of the body.
    using BodyReader = std::function<bool(const HttpResponseHead& head, QByteArrayView piece)>;

    virtual ~HttpTransport() = default;

    // Sends the request and feeds the body to `reader`; returns the head once
    // the body has ended or the reader has stopped. Cancelling `token` aborts
    // the reply and ends with CancellationError; a transport failure throws
    // NetworkError.
    virtual QCoro::Task<HttpResponseHead> send(HttpRequest request, BodyReader reader, CancellationToken token) = 0;
};
