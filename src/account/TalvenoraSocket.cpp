#include "account/TalvenoraSocket.h"

#include "account/TalvenoraSession.h"

#include <QCoreApplication>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {

BearerTokenSocket::Source accountSource(TalvenoraSession* session)
{
    BearerTokenSocket::Source source;
    // The session is looked up when the credential is fetched, on its thread.
    source.fetch = [session](CancellationToken cancel) {
        return (session ? *session : TalvenoraSession::shared()).realtimeToken(cancel);
    };
    source.fetchThread = QCoreApplication::instance()->thread();
    source.disconnectedText = u"Talvenora transcription disconnected."_s;
    return source;
}

}

TalvenoraSocket::TalvenoraSocket(SerialQueue& queue, QUrl url, TalvenoraSession* session, Clock* clock)
    : BearerTokenSocket(queue, std::move(url), accountSource(session), clock)
{
}
