#include "product/MeetingSpeakerStreaming.h"

using namespace Qt::StringLiterals;

namespace MeetingSpeakerStreaming {

bool isMeetingCode(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'-'
            || u == u'_';
        if (!ok)
            return false;
    }
    return true;
}

std::optional<RelaySession> RelaySession::make(const QString& endpoint, const QString& ticket, bool development)
{
    const QUrl url(endpoint, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != u"wss"_s)
        return std::nullopt;
    if (url.host() != (development ? developmentRelayHost : relayHost))
        return std::nullopt;
    if (url.path(QUrl::FullyDecoded) != u"/v1/meeting"_s)
        return std::nullopt;
    if (!url.userInfo().isEmpty() || url.port() != -1 || url.hasQuery() || url.hasFragment())
        return std::nullopt;
    // An "@" with nothing before it still names a user part.
    if (endpoint.contains(u'@'))
        return std::nullopt;
    if (ticket.size() != ticketLength || !isMeetingCode(ticket))
        return std::nullopt;
    return RelaySession{url, ticket};
}

}
