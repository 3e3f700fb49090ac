#include "LoopbackRelay.h"

#include "meeting/relay/MeetingRelayAuthorization.h"

#include "support/EventLoopPump.h"

#include "core/async/Sleep.h"
#include "core/time/VirtualClock.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using MeetingSpeakerStreaming::Failure;
using MeetingSpeakerStreaming::RelaySession;
using MeetingSpeakerStreaming::Stream;

namespace {

struct Observed {
    bool onMainThread = false;
    bool cancelled = false;
};

// The account's side: runs where the account session lives, waits `delay` on
// `clock`, then answers.
QCoro::Task<RelaySession> accountCall(Clock* clock, Clock::Duration delay, std::shared_ptr<Observed> observed,
                                      CancellationToken token)
{
    observed->onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
    try {
        auto wait = Async::sleep(*clock, delay, token);
        co_await wait;
    } catch (...) {
        observed->cancelled = true;
        throw;
    }
    co_return *RelaySession::make(u"wss://meeting-relay.talvenora.com/v1/meeting"_s,
                                  u"Tk_0123456789-abcdefghijklmnopqrstuvwxyzABC"_s, false);
}

std::unique_ptr<Stream> streamWith(VirtualClock& clock, LoopbackRelay& relay, Clock::Duration delay,
                                   std::shared_ptr<Observed> observed, std::vector<Stream::Result>& finals)
{
    auto authorize = MeetingRelayAuthorization::onMainThread(
        [&clock, delay, observed](CancellationToken token) { return accountCall(&clock, delay, observed, token); });
    return std::make_unique<Stream>(
        u"app"_s, authorize, [&finals](Stream::Result result) { finals.push_back(std::move(result)); },
        [](std::vector<MeetingSpeakerStreaming::Segment>) {},
        [&relay, &clock](const QUrl&, const Stream::Headers& headers, SerialQueue& queue) {
            return Stream::relaySocketFactory(clock)(relay.url(), headers, queue);
        },
        &clock);
}

}

TEST(MeetingRelayAuthorizationTest, TheAccountIsAskedOnTheMainThreadAndTheStreamConnects)
{
    VirtualClock clock;
    LoopbackRelay relay;
    auto observed = std::make_shared<Observed>();
    std::vector<Stream::Result> finals;
    auto stream = streamWith(clock, relay, 1s, observed, finals);
    stream->start();
    (void)stream->phase();
    ASSERT_TRUE(pumpUntil([&] { return observed->onMainThread; }));
    clock.advance(1s);
    ASSERT_TRUE(pumpUntil([&] { return relay.connected(); }));
    EXPECT_EQ(relay.authorization, u"Bearer Tk_0123456789-abcdefghijklmnopqrstuvwxyzABC"_s);
    EXPECT_EQ(stream->phase(), Stream::Phase::connecting);
    EXPECT_TRUE(finals.empty());
}

TEST(MeetingRelayAuthorizationTest, AStreamThatGivesUpCancelsTheAccountCall)
{
    VirtualClock clock;
    LoopbackRelay relay;
    auto observed = std::make_shared<Observed>();
    std::vector<Stream::Result> finals;
    auto stream = streamWith(clock, relay, 10s, observed, finals);
    stream->start();
    (void)stream->phase();
    ASSERT_TRUE(pumpUntil([&] { return observed->onMainThread; }));
    clock.advance(4s);
    ASSERT_TRUE(pumpUntil([&] { return !finals.empty(); }));
    try {
        std::rethrow_exception(finals[0].error);
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.kind(), Failure::Kind::handshakeTimeout);
    }
    ASSERT_TRUE(pumpUntil([&] { return observed->cancelled; }));
    EXPECT_EQ(relay.connections, 0);
}
