#include "account/HostedSocket.h"

#include "account/HostedAccess.h"
#include "product/WebSocketHandshakeError.h"

namespace {

bool isRejectedWith401(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const WebSocketHandshakeError& handshake) {
        return handshake.statusCode() == 401;
    } catch (...) {
        return false;
    }
}

BearerTokenSocket::Source hostedSource(const QString& base, HostedAccess* access)
{
    BearerTokenSocket::Source source;
    source.fetch = [base, access](CancellationToken cancel) { return access->token(base, cancel); };
    source.disconnectedText = HostedSocket::disconnectedMessage();
    source.refusesToken = &isRejectedWith401;
    source.forget = [base, access](QString token) { return access->invalidate(base, token); };
    return source;
}

}

HostedSocket::HostedSocket(SerialQueue& queue, QUrl url, QString base, HostedAccess* access, Clock* clock)
    : BearerTokenSocket(queue, std::move(url), hostedSource(base, access ? access : &HostedAccess::shared()), clock)
{
}

QString HostedSocket::disconnectedMessage()
{
    return QStringLiteral("The free service disconnected.");
}
