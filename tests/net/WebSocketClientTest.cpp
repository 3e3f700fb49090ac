#include "FakeWebSocketPeer.h"
#include "support/EventLoopPump.h"

#include "core/time/VirtualClock.h"
#include "net/LowDelaySockets.h"
#include "net/NetworkError.h"
#include "net/WebSocketClient.h"

#include "product/STTError.h"
#include "product/WebSocketHandshakeError.h"

#include <gtest/gtest.h>

#include <QMutex>
#include <QTcpServer>

using namespace std::chrono_literals;

namespace {

// What the client reported, gathered from its queue and read on the main thread.
struct Reports {
    QMutex mutex;
    int opens = 0;
    QStringList texts;
    QList<QByteArray> datas;
    int closes = 0;
    std::exception_ptr closeError;
    std::optional<int> rejectedStatus;
    int pongs = 0;

    template <typename T>
    T read(const std::function<T()>& get)
    {
        QMutexLocker lock(&mutex);
        return get();
    }
    int closeCount()
    {
        return read<int>([&] { return closes; });
    }
};

class WebSocketClientTest : public ::testing::Test {
protected:
    std::unique_ptr<WebSocketClient> makeClient(QMap<QString, QString> headers = {}, bool refuseRedirects = false,
                                                QUrl url = {})
    {
        auto client = std::make_unique<WebSocketClient>(queue, url.isEmpty() ? peer.url() : url, std::move(headers),
                                                        refuseRedirects, &clock);
        client->onOpen = [this] {
            QMutexLocker l(&reports.mutex);
            ++reports.opens;
        };
        client->onText = [this](const QString& t) {
            QMutexLocker l(&reports.mutex);
            reports.texts << t;
        };
        client->onData = [this](const QByteArray& d) {
            QMutexLocker l(&reports.mutex);
            reports.datas << d;
        };
        client->onClose = [this](std::exception_ptr e) {
            QMutexLocker l(&reports.mutex);
            ++reports.closes;
            reports.closeError = e;
        };
        client->onHandshakeRejected = [this](int s) {
            QMutexLocker l(&reports.mutex);
            reports.rejectedStatus = s;
        };
        return client;
    }

    bool waitOpen()
    {
        return pumpUntil([&] { return reports.read<int>([&] { return reports.opens; }) == 1; });
    }
    bool waitClosed()
    {
        return pumpUntil([&] { return reports.closeCount() == 1; });
    }
    // Lets the client's queue finish what it was given: a second report
    // for what already happened would be made by then.
    void drain()
    {
        queue.sync([] {});
    }

    template <typename E>
    std::optional<E> closeErrorAs()
    {
        try {
            std::rethrow_exception(reports.read<std::exception_ptr>([&] { return reports.closeError; }));
        } catch (const E& e) {
            return e;
        } catch (...) {
        }
        return std::nullopt;
    }

    FakeWebSocketPeer peer;
    VirtualClock clock;
    SerialQueue queue{QStringLiteral("test.websocket")};
    Reports reports;
};

TEST_F(WebSocketClientTest, HeadersTextBinaryAndPongsTravelBothWays)
{
    auto client = makeClient({{QStringLiteral("Authorization"), QStringLiteral("Bearer k")}});
    client->sendText(QStringLiteral("before connect")); // no task yet: nothing
    client->ping([&] {
        QMutexLocker l(&reports.mutex);
        ++reports.pongs;
    });
    client->connect();
    ASSERT_TRUE(waitOpen());
    EXPECT_EQ(peer.requestHeaders.value("authorization"), QByteArray("Bearer k"));

    client->sendText(QStringLiteral("hello"));
    client->sendData(QByteArray("\x01\x02", 2));
    client->ping([&] {
        QMutexLocker l(&reports.mutex);
        ++reports.pongs;
    });
    ASSERT_TRUE(
        pumpUntil([&] { return peer.frames.size() == 2 && reports.read<int>([&] { return reports.pongs; }) == 1; }));
    EXPECT_EQ(peer.frames[0].opcode, 1);
    EXPECT_EQ(peer.frames[0].text(), QStringLiteral("hello"));
    EXPECT_EQ(peer.frames[1].opcode, 2);

    peer.sendText(QStringLiteral("text"));
    peer.sendBinary("bin");
    peer.sendText(QStringLiteral("again"));
    ASSERT_TRUE(pumpUntil([&] { return reports.read<int>([&] { return int(reports.texts.size()); }) == 2; }));
    EXPECT_EQ(reports.texts, QStringList({QStringLiteral("text"), QStringLiteral("again")}));
    EXPECT_EQ(reports.datas, QList<QByteArray>({QByteArray("bin")}));
}

TEST_F(WebSocketClientTest, DroppedPongNeverCallsBack)
{
    peer.answerPings = false;
    auto client = makeClient();
    client->connect();
    ASSERT_TRUE(waitOpen());
    client->ping([&] {
        QMutexLocker l(&reports.mutex);
        ++reports.pongs;
    });
    ASSERT_TRUE(pumpUntil([&] { return peer.pingsReceived == 1; }));
    ASSERT_TRUE(peer.roundTrip()); // the client read all the peer sent
    drain();
    EXPECT_EQ(reports.read<int>([&] { return reports.pongs; }), 0);
}

TEST_F(WebSocketClientTest, PeerCloseCodesBecomeOneReport)
{
    struct Case {
        std::optional<int> code;
        QByteArray reason;
        std::optional<QString> detail; // none: an orderly close without error
    };
    const Case cases[] = {
        {1000, "bye", std::nullopt},
        {1011, "overloaded", QStringLiteral("socket closed (1011) overloaded")},
        {4000, {}, QStringLiteral("socket closed (4000) ")},
    };
    for (const auto& c : cases) {
        reports.closes = 0;
        reports.closeError = nullptr;
        reports.opens = 0;
        auto client = makeClient();
        client->connect();
        ASSERT_TRUE(waitOpen());
        peer.sendClose(c.code, c.reason);
        ASSERT_TRUE(waitClosed());
        drain();
        EXPECT_EQ(reports.closeCount(), 1);
        if (!c.detail) {
            EXPECT_FALSE(reports.closeError);
        } else {
            auto error = closeErrorAs<STTError>();
            ASSERT_TRUE(error);
            EXPECT_EQ(error->kind(), STTError::Kind::connection);
            EXPECT_EQ(error->detail(), *c.detail);
        }
    }
}

TEST_F(WebSocketClientTest, BareCloseIsOneReportAndADroppedConnectionAFailure)
{
    auto client = makeClient();
    client->connect();
    ASSERT_TRUE(waitOpen());
    // A close frame without code or reason: Qt reads it as 1000, an orderly end.
    peer.sendClose(std::nullopt);
    ASSERT_TRUE(waitClosed());
    drain();
    EXPECT_EQ(reports.closeCount(), 1);
    EXPECT_FALSE(reports.closeError);

    reports.closes = 0;
    reports.opens = 0;
    auto second = makeClient();
    second->connect();
    ASSERT_TRUE(waitOpen());
    peer.dropConnection();
    ASSERT_TRUE(waitClosed());
    EXPECT_TRUE(reports.closeError);
}

TEST_F(WebSocketClientTest, OwnCloseReportsNothingEvenWhenThePeerClosesLater)
{
    auto client = makeClient();
    client->connect();
    ASSERT_TRUE(waitOpen());
    client->close();
    client->close();
    ASSERT_TRUE(pumpUntil([&] { return peer.closeReceived; }));
    EXPECT_EQ(peer.closeCodeReceived, 1000);
    peer.sendClose(1011, "late");
    peer.sendText(QStringLiteral("late text"));
    drain();
    EXPECT_EQ(reports.closeCount(), 0);
    EXPECT_TRUE(reports.texts.isEmpty());
}

// Qt 6.4 reports a refused upgrade only through its error text; this pins the
// wording the status is read from, for the statuses the engines care about.
TEST_F(WebSocketClientTest, RefusedUpgradeStatusReachesBothChannels)
{
    for (int status : {401, 403, 429, 503, 301}) {
        for (bool refuse : {false, true}) {
            reports.closes = 0;
            reports.closeError = nullptr;
            reports.rejectedStatus.reset();
            peer.handshakeStatus = status;
            if (status == 301)
                peer.responseHeaders.insert("Location", peer.url().toString().toUtf8());
            auto client = makeClient({}, refuse);
            client->connect();
            ASSERT_TRUE(waitClosed()) << status;
            EXPECT_EQ(reports.rejectedStatus, status);
            EXPECT_EQ(reports.opens, 0);
            if (refuse) {
                auto error = closeErrorAs<WebSocketHandshakeError>();
                ASSERT_TRUE(error) << status;
                EXPECT_EQ(error->statusCode(), status);
            } else {
                auto error = closeErrorAs<NetworkError>();
                ASSERT_TRUE(error) << status;
                EXPECT_EQ(error->kind(), NetworkError::Kind::badServerResponse);
            }
        }
    }
    // A redirect is never followed, credential or not.
    EXPECT_EQ(peer.connections(), 10);
}

TEST_F(WebSocketClientTest, StatusParsingFromQtText)
{
    EXPECT_EQ(WebSocketClient::rejectedHandshakeStatus(QStringLiteral(
                  "QWebSocketPrivate::processHandshake: Unhandled http status code: 401 (Unauthorized).")),
              401);
    EXPECT_EQ(WebSocketClient::rejectedHandshakeStatus(QStringLiteral("Connection refused")), std::nullopt);
    EXPECT_EQ(WebSocketClient::rejectedHandshakeStatus(QStringLiteral("Unhandled http status code: 101 (x)")),
              std::nullopt);
}

TEST_F(WebSocketClientTest, SubprotocolMustBeEchoedExactly)
{
    const QMap<QString, QString> headers{{QStringLiteral("Sec-WebSocket-Protocol"), QStringLiteral("relay.v1")}};
    struct Case {
        std::optional<QByteArray> echo;
        bool opens;
    };
    for (const auto& c : {Case{std::nullopt, false}, Case{"relay.v2", false}, Case{"relay.v1", true}}) {
        reports.closes = 0;
        reports.opens = 0;
        reports.closeError = nullptr;
        peer.responseHeaders.clear();
        if (c.echo)
            peer.responseHeaders.insert("Sec-WebSocket-Protocol", *c.echo);
        auto client = makeClient(headers);
        client->connect();
        if (c.opens) {
            ASSERT_TRUE(waitOpen());
            EXPECT_EQ(peer.requestHeaders.value("sec-websocket-protocol"), QByteArray("relay.v1"));
        } else {
            ASSERT_TRUE(waitClosed());
            EXPECT_EQ(reports.opens, 0);
            auto error = closeErrorAs<NetworkError>();
            ASSERT_TRUE(error);
        }
    }
}

TEST_F(WebSocketClientTest, CloseDuringHandshakeIsOneFailure)
{
    peer.closeDuringHandshake = true;
    auto client = makeClient();
    client->connect();
    ASSERT_TRUE(waitClosed());
    drain();
    EXPECT_EQ(reports.closeCount(), 1);
    EXPECT_EQ(reports.opens, 0);
    EXPECT_TRUE(reports.closeError);
}

TEST_F(WebSocketClientTest, MessageAboveEightMebibytesEndsTheConnection)
{
    auto client = makeClient();
    client->connect();
    ASSERT_TRUE(waitOpen());
    peer.sendBinary(QByteArray(9 * 1024 * 1024, 'x'));
    ASSERT_TRUE(pumpUntil([&] { return reports.closeCount() == 1; }, 10s));
    EXPECT_TRUE(reports.closeError);
    EXPECT_TRUE(reports.datas.isEmpty());
}

TEST_F(WebSocketClientTest, HeaderWithControlCharacterIsRefused)
{
    auto client = makeClient({{QStringLiteral("Authorization"), QStringLiteral("Bearer k\r\nX-Evil: 1")}});
    client->connect();
    ASSERT_TRUE(waitClosed());
    EXPECT_EQ(peer.connections(), 0);
    auto error = closeErrorAs<NetworkError>();
    ASSERT_TRUE(error);
}

TEST_F(WebSocketClientTest, AnUpgradeThatIsNeverAnsweredTimesOutOnTheClock)
{
    // A peer that takes the connection and never answers the upgrade.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    auto client = makeClient({}, false, QUrl(QStringLiteral("ws://127.0.0.1:%1/").arg(silent.serverPort())));
    client->connect();
    ASSERT_TRUE(pumpUntil([&] { return silent.hasPendingConnections() && clock.pendingTimers() == 1; }));
    clock.advance(WebSocketClient::upgradeTimeout - 1ms);
    EXPECT_EQ(reports.closeCount(), 0);
    clock.advance(1ms);
    ASSERT_TRUE(waitClosed());
    auto error = closeErrorAs<NetworkError>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), NetworkError::Kind::timedOut);
}

TEST_F(WebSocketClientTest, TheOpenConnectionSendsWithoutNaglesDelay)
{
    auto client = makeClient();
    client->connect();
    ASSERT_TRUE(waitOpen());
    ASSERT_TRUE(pumpUntil([&] { return peer.clientPort() != 0; }));
    EXPECT_EQ(LowDelaySockets::isSet(quint16(peer.url().port()), peer.clientPort()), std::optional<bool>(true));
}

}
