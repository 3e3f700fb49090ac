#include "net/HttpExchange.h"

#include "net/TransportDeadline.h"
#include "product/LLMError.h"

namespace HttpExchange {

std::exception_ptr replyTooLarge(qint64 limit)
{
    return std::make_exception_ptr(LLMError::badResponse(QStringLiteral("The reply is larger than %1 bytes").arg(limit)));
}

QCoro::Task<HttpResponseHead> readStreamed(Clock& clock, std::shared_ptr<HttpTransport> transport, HttpRequest request,
                                           HttpTransport::BodyReader reader, CancellationToken token)
{
    const auto deadline = request.timeout;
    auto operation = [transport, request = std::move(request), reader = std::move(reader)](CancellationToken inner) {
        return transport->send(request, reader, inner);
    };
    auto read = withTransportDeadline(clock, deadline, std::move(operation), token);
    co_return co_await read;
}

QCoro::Task<HttpReply> readWhole(Clock& clock, std::shared_ptr<HttpTransport> transport, HttpRequest request,
                                 CancellationToken token)
{
    auto body = std::make_shared<QByteArray>();
    auto reader = [body](const HttpResponseHead&, QByteArrayView piece) {
        if (body->size() + piece.size() > maxPlainBodyBytes)
            std::rethrow_exception(replyTooLarge(maxPlainBodyBytes));
        body->append(piece);
        return false;
    };
    request.maxBodyBytes = maxPlainBodyBytes;
    HttpReply reply;
    auto read = readStreamed(clock, std::move(transport), std::move(request),
                             HttpTransport::BodyReader(std::move(reader)), token);
    reply.head = co_await read;
    reply.body = *body;
    co_return reply;
}

}
