#pragma once
// Reading one reply of a model request under the hard deadline of the
// request's time-out, on the caller's clock: the whole body for a plain
// reply, piece by piece into a parser for a streamed one.
#include "core/time/Clock.h"
#include "net/HttpTransport.h"

#include <exception>
#include <memory>

struct HttpReply {
    HttpResponseHead head;
    QByteArray body;
};

namespace HttpExchange {

// Larger plain replies are refused: no answer of a text model comes near it,
// and a proxy's endless page must not fill the memory.
inline constexpr qsizetype maxPlainBodyBytes = 4 * 1024 * 1024;

// The failure of a reply whose body passes `limit` bytes.
std::exception_ptr replyTooLarge(qint64 limit);

// The whole body, at most maxPlainBodyBytes (more fails with
// LLMError::badResponse). Ends with NetworkError::timedOut when the
// request's time-out passes first.
QCoro::Task<HttpReply> readWhole(Clock& clock, std::shared_ptr<HttpTransport> transport, HttpRequest request,
                                 CancellationToken token);

// Feeds the body to `reader` under the same deadline.
QCoro::Task<HttpResponseHead> readStreamed(Clock& clock, std::shared_ptr<HttpTransport> transport, HttpRequest request,
                                           HttpTransport::BodyReader reader, CancellationToken token);

}
