#include "net/HttpSession.h"
#include "core/async/CancellationSource.h"
#include "core/error/CancellationError.h"
#include "core/queue/SerialQueue.h"
#include "core/time/VirtualClock.h"
#include "net/HttpExchange.h"
#include "net/LowDelaySockets.h"
#include "net/NetworkError.h"
#include "product/LLMError.h"

#include "support/EndlessHttpPeer.h"
#include "support/FloodingHttpPeer.h"
#include "support/EventLoopPump.h"
#include "support/TaskProbe.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

HttpRequest get(const QString& base, std::chrono::duration<double> timeout = 30s)
{
    HttpRequest request;
    request.url = QUrl(base + QStringLiteral("/v1/models"));
    request.method = "GET";
    request.timeout = timeout;
    return request;
}

class HttpSessionTest : public ::testing::Test {
protected:
    VirtualClock clock;
    std::shared_ptr<HttpSession> session
        = std::make_shared<HttpSession>(std::make_shared<SerialQueue>(QStringLiteral("test-network")));
};

TEST_F(HttpSessionTest, AnEndlessBodyIsCutAtTheCapAndItsConnectionDropped)
{
    using Framing = EndlessHttpPeer::Framing;
    for (const Framing framing : {Framing::chunked, Framing::contentLength, Framing::untilClosed}) {
        SCOPED_TRACE(int(framing));
        EndlessHttpPeer peer("application/json", "{\"text\": \"", QByteArray(65536, 'x'), framing);
        auto call = probe(HttpExchange::readWhole(clock, session, get(peer.baseURL()), {}));
        ASSERT_TRUE(pumpUntil([&] { return call->done; }, 20s));
        EXPECT_TRUE(call->failedWith<LLMError>());
        ASSERT_TRUE(pumpUntil([&] { return peer.dropped() == 1; }, 10s)) << "the connection is dropped at the cap";
        EXPECT_LT(peer.sent(), HttpExchange::maxPlainBodyBytes + EndlessHttpPeer::cutSlack);
    }
}

// A peer that sends as fast as the kernel takes it: Qt's HTTP thread then
// loops on the socket without handing anything over or taking an abort, so
// the reply ends only because its connection is shut at the cap.
TEST_F(HttpSessionTest, APeerThatFloodsIsCutAtTheCap)
{
    FloodingHttpPeer peer;
    auto call = probe(HttpExchange::readWhole(clock, session, get(peer.baseURL()), {}));
    ASSERT_TRUE(pumpUntil([&] { return call->done; }, 20s));
    EXPECT_TRUE(call->failedWith<LLMError>());
    ASSERT_TRUE(pumpUntil([&] { return peer.cutOff(); }, 10s)) << "the connection is shut at the cap";
    EXPECT_LT(peer.sent(), HttpExchange::maxPlainBodyBytes + EndlessHttpPeer::cutSlack);
}

TEST_F(HttpSessionTest, TheDeadlineEndsAReplyThatNeverStopsOnTime)
{
    EndlessHttpPeer peer("text/event-stream", "data: {\"choices\": [");
    HttpTransport::BodyReader reader = [](const HttpResponseHead&, QByteArrayView) { return false; };
    auto call = probe(HttpExchange::readStreamed(clock, session, get(peer.baseURL(), 4s), reader, {}));
    ASSERT_TRUE(pumpUntil([&] { return peer.sent() > 8 * 1024 * 1024; }, 20s)) << "the reply is flowing";
    clock.advance(4s);
    ASSERT_TRUE(pumpUntil([&] { return call->done; }, 2s)) << "the call ends when its deadline passes";
    try {
        std::rethrow_exception(call->error);
    } catch (const NetworkError& error) {
        EXPECT_EQ(error.kind(), NetworkError::Kind::timedOut);
    } catch (...) {
        ADD_FAILURE() << "not a time-out";
    }
    EXPECT_TRUE(pumpUntil([&] { return peer.dropped() == 1; }, 10s));
}

TEST_F(HttpSessionTest, ARequestCancelledAsSoonAsItIsSentFreesItsPlace)
{
    // One request per host: a place a cancelled request never gave back would
    // keep the next one waiting for ever. Each round uses a new network thread,
    // whose start the cancellation races.
    EndlessHttpPeer peer("application/json", "{");
    HttpTransport::BodyReader firstPiece = [](const HttpResponseHead&, QByteArrayView) { return true; };
    for (int round = 0; round < 10; ++round) {
        auto oneAtATime
            = std::make_shared<HttpSession>(std::make_shared<SerialQueue>(QStringLiteral("test-network")), 1);
        CancellationSource stop;
        auto cancelled = probe(oneAtATime->send(get(peer.baseURL()), firstPiece, stop.token()));
        stop.cancel();
        auto next = probe(oneAtATime->send(get(peer.baseURL()), firstPiece, {}));
        ASSERT_TRUE(pumpUntil([&] { return cancelled->done && next->done; }, 10s)) << "round " << round;
        EXPECT_TRUE(cancelled->failedWith<CancellationError>());
        EXPECT_FALSE(next->error) << "round " << round;
    }
}

TEST_F(HttpSessionTest, ConnectionsSendWithoutNaglesDelay)
{
    EndlessHttpPeer peer("application/json", "{");
    CancellationSource stop;
    auto call = probe(HttpExchange::readWhole(clock, session, get(peer.baseURL()), stop.token()));
    ASSERT_TRUE(pumpUntil([&] { return peer.requests() == 1 && peer.sent() > 0; }, 10s));
    // The option is set on the network thread once the connection is up.
    EXPECT_TRUE(pumpUntil(
        [&] { return LowDelaySockets::isSet(peer.port(), peer.clientPort()) == std::optional<bool>(true); }, 5s));
    stop.cancel();
    ASSERT_TRUE(pumpUntil([&] { return call->done; }));
}

}
