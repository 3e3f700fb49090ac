#include "net/ConnectionFailureMessage.h"
#include "net/STTSocket.h"
#include "net/URLError.h"
#include "stt/STTConfig.h"

#include <gtest/gtest.h>

namespace {

TEST(ConnectionFailureMessageTest, TextsForTransportFailuresOnly)
{
    auto text = [](const auto& error) { return ConnectionFailureMessage::forError(std::make_exception_ptr(error)); };
    EXPECT_EQ(text(URLError::notConnectedToInternet()),
              QStringLiteral("You are offline. Your recording can be retried when the connection returns."));
    EXPECT_EQ(text(URLError::cannotFindHost({})),
              QStringLiteral("Could not reach the dictation service. Check your connection and try again."));
    EXPECT_EQ(text(URLError::cannotConnectToHost({})), text(URLError::cannotFindHost({})));
    EXPECT_EQ(text(URLError::networkConnectionLost({})),
              QStringLiteral("The network connection was interrupted. Try again when it is working."));
    EXPECT_EQ(
        text(URLError::timedOut()),
        QStringLiteral("The dictation service took too long to connect. Try again when the connection is working."));
    EXPECT_EQ(text(URLError::secureConnectionFailed({})),
              QStringLiteral("A secure connection to the dictation service could not be established. Check your "
                             "network and try again."));
    EXPECT_EQ(text(URLError::badServerResponse({})), std::nullopt);
    EXPECT_EQ(text(std::runtime_error("x")), std::nullopt);
    EXPECT_EQ(ConnectionFailureMessage::forError(nullptr), std::nullopt);
}

TEST(ConnectionFailureMessageTest, QtSocketErrorsMapOnceAndOfflineWins)
{
    using E = QAbstractSocket::SocketError;
    EXPECT_EQ(URLError::fromSocketError(E::HostNotFoundError, {}, false).kind(), URLError::Kind::cannotFindHost);
    EXPECT_EQ(URLError::fromSocketError(E::HostNotFoundError, {}, true).kind(), URLError::Kind::notConnectedToInternet);
    EXPECT_EQ(URLError::fromSocketError(E::ConnectionRefusedError, {}, false).kind(),
              URLError::Kind::cannotConnectToHost);
    EXPECT_EQ(URLError::fromSocketError(E::RemoteHostClosedError, {}, false).kind(),
              URLError::Kind::networkConnectionLost);
    EXPECT_EQ(URLError::fromSocketError(E::SocketTimeoutError, {}, false).kind(), URLError::Kind::timedOut);
    EXPECT_EQ(URLError::fromSocketError(E::SslHandshakeFailedError, {}, false).kind(),
              URLError::Kind::secureConnectionFailed);
    using N = QNetworkReply::NetworkError;
    EXPECT_EQ(URLError::fromNetworkError(N::TimeoutError, {}, false).kind(), URLError::Kind::timedOut);
    EXPECT_EQ(URLError::fromNetworkError(N::TemporaryNetworkFailureError, {}, true).kind(),
              URLError::Kind::notConnectedToInternet);
    EXPECT_EQ(URLError::fromNetworkError(N::RemoteHostClosedError, {}, false).kind(),
              URLError::Kind::networkConnectionLost);
    EXPECT_EQ(URLError::fromNetworkError(N::ContentNotFoundError, {}, false).kind(), URLError::Kind::other);
    // Transport failures carry their user text themselves.
    EXPECT_EQ(URLError::timedOut().userText(), *ConnectionFailureMessage::forKind(URLError::Kind::timedOut));
    EXPECT_EQ(URLError::badServerResponse(QStringLiteral("HTTP 500")).userText(),
              QStringLiteral("Connection failed: HTTP 500"));
}

TEST(STTConfigTest, ArchiveRoundTripAndUnknownRawValuesReadAsDefaults)
{
    STTConfig config{{QStringLiteral("en"), QStringLiteral("zh")},
                     QStringLiteral("prompt"),
                     {QStringLiteral("Vorlentic")},
                     LiveDelay::xhigh,
                     ChineseVariant::traditional};
    auto stored = config.archived(QStringLiteral("personal"));
    EXPECT_EQ(stored.delay, QStringLiteral("xhigh"));
    EXPECT_EQ(stored.chineseVariant, QStringLiteral("traditional"));
    EXPECT_EQ(stored.connectionMode, QStringLiteral("personal"));
    EXPECT_EQ(STTConfig::fromArchived(stored), config);

    stored.delay = QStringLiteral("instant");
    stored.chineseVariant = QStringLiteral("cantonese");
    auto read = STTConfig::fromArchived(stored);
    EXPECT_EQ(read.delay, LiveDelay::low);
    EXPECT_EQ(read.chineseVariant, ChineseVariant::simplified);
}

class PingOnlySocket : public STTSocket {
public:
    using STTSocket::ping;
    void connect() override { }
    void sendText(const QString&) override { }
    void sendData(const QByteArray&) override { }
    void ping() override { ++pings; }
    void close() override { }
    int pings = 0;
};

TEST(STTSocketTest, DefaultPongIsNeverCalled)
{
    PingOnlySocket socket;
    bool ponged = false;
    socket.ping([&] { ponged = true; });
    EXPECT_EQ(socket.pings, 1);
    EXPECT_FALSE(ponged);
}

}
