#include "stt/StreamingLink.h"
#include "RealtimeTestSupport.h"

#include "core/time/VirtualClock.h"
#include "net/NetworkError.h"
#include "net/WebSocketClient.h"

#include <QTcpServer>
#include <atomic>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(StreamingLinkTest, TheSocketsUpgradeTimeOutRunsOnTheSessionsClock)
{
    VirtualClock clock;
    SessionQueue queue(QStringLiteral("test-streaming-link"), clock);
    StreamingLink link(queue, {});
    // A peer that takes the connection and never answers the upgrade.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    std::exception_ptr error;
    std::atomic<bool> closed = false;
    StreamingLink::Events events;
    events.closed = [&](std::exception_ptr reported) {
        error = reported;
        closed = true;
    };
    const QUrl url(QStringLiteral("ws://127.0.0.1:%1/").arg(silent.serverPort()));
    queue.sync([&] { link.open(url, {}, std::move(events)); });
    ASSERT_TRUE(pumpUntil([&] { return silent.hasPendingConnections() && clock.pendingTimers() == 1; }));
    clock.advance(WebSocketClient::upgradeTimeout - 1ms);
    queue.sync([] {});
    EXPECT_FALSE(closed);
    clock.advance(1ms);
    ASSERT_TRUE(pumpUntil([&] { return closed.load(); }));
    const auto failure = errorAs<NetworkError>(error);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), NetworkError::Kind::timedOut);
    queue.end([&] { link.release(); });
}
