#include "net/NetworkError.h"
#include "net/ConnectionFailureMessage.h"

#include <gtest/gtest.h>

namespace {

using Kind = NetworkError::Kind;
using Subject = NetworkError::Subject;

TEST(NetworkErrorTest, EachKindKeepsTheUserTextOfWhatFailed)
{
    struct Case {
        Kind kind;
        const char* request; // a model or service request
        const char* dictation; // the dictation service's socket; null: "Connection failed: " and the detail
    };
    const Case cases[] = {
        {Kind::notConnectedToInternet, "The Internet connection appears to be offline.",
         "You are offline. Your recording can be retried when the connection returns."},
        {Kind::timedOut, "The request timed out.",
         "The dictation service took too long to connect. Try again when the connection is working."},
        {Kind::cannotFindHost, "A server with the specified hostname could not be found.",
         "Could not reach the dictation service. Check your connection and try again."},
        {Kind::cannotConnectToHost, "Could not connect to the server.",
         "Could not reach the dictation service. Check your connection and try again."},
        {Kind::networkConnectionLost, "The network connection was lost.",
         "The network connection was interrupted. Try again when it is working."},
        {Kind::secureConnectionFailed, "A secure connection to the server could not be made.",
         "A secure connection to the dictation service could not be established. Check your network and try again."},
        {Kind::redirectRefused, "The server redirected the request to another address.", nullptr},
        {Kind::badServerResponse, "The server gave a bad reply.", nullptr},
        {Kind::other, "The request failed.", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind));
        EXPECT_EQ(NetworkError(c.kind, QStringLiteral("HTTP 500")).userText(), QString::fromUtf8(c.request));
        const NetworkError dictation(c.kind, QStringLiteral("HTTP 500"), Subject::dictationService);
        const auto shown = ConnectionFailureMessage::forError(std::make_exception_ptr(dictation));
        if (c.dictation) {
            EXPECT_EQ(dictation.userText(), QString::fromUtf8(c.dictation));
            EXPECT_EQ(shown, QString::fromUtf8(c.dictation));
        } else {
            EXPECT_EQ(dictation.userText(), QStringLiteral("Connection failed: HTTP 500"));
            EXPECT_EQ(shown, std::nullopt);
        }
    }
    EXPECT_EQ(ConnectionFailureMessage::forError(std::make_exception_ptr(std::runtime_error("x"))), std::nullopt);
    EXPECT_EQ(ConnectionFailureMessage::forError(nullptr), std::nullopt);
}

TEST(NetworkErrorTest, QtErrorsMapOnceAndOfflineWins)
{
    using E = QAbstractSocket::SocketError;
    using N = QNetworkReply::NetworkError;
    const auto socket = [](E error, bool offline) {
        return NetworkError::fromSocketError(error, {}, offline, Subject::dictationService).kind();
    };
    const auto reply = [](N error, bool offline) {
        return NetworkError::fromNetworkError(error, {}, offline, Subject::request).kind();
    };
    EXPECT_EQ(socket(E::HostNotFoundError, false), Kind::cannotFindHost);
    EXPECT_EQ(socket(E::HostNotFoundError, true), Kind::notConnectedToInternet);
    EXPECT_EQ(socket(E::ConnectionRefusedError, false), Kind::cannotConnectToHost);
    EXPECT_EQ(socket(E::RemoteHostClosedError, true), Kind::networkConnectionLost);
    EXPECT_EQ(socket(E::SocketTimeoutError, false), Kind::timedOut);
    EXPECT_EQ(socket(E::SslHandshakeFailedError, false), Kind::secureConnectionFailed);
    EXPECT_EQ(reply(N::ConnectionRefusedError, false), Kind::cannotConnectToHost);
    EXPECT_EQ(reply(N::HostNotFoundError, true), Kind::notConnectedToInternet);
    EXPECT_EQ(reply(N::TimeoutError, false), Kind::timedOut);
    EXPECT_EQ(reply(N::OperationCanceledError, false), Kind::timedOut);
    EXPECT_EQ(reply(N::TemporaryNetworkFailureError, false), Kind::notConnectedToInternet);
    EXPECT_EQ(reply(N::RemoteHostClosedError, false), Kind::networkConnectionLost);
    EXPECT_EQ(reply(N::InsecureRedirectError, false), Kind::redirectRefused);
    EXPECT_EQ(reply(N::ContentNotFoundError, false), Kind::other);
    EXPECT_EQ(NetworkError(Kind::timedOut).urlCode(), -1001);
    EXPECT_EQ(NetworkError(Kind::cannotConnectToHost).urlCode(), -1004);
}

}
