#include "LoopbackRelay.h"

#include "meeting/relay/MeetingSpeakerStream.h"

#include "support/EventLoopPump.h"

#include "core/async/Sleep.h"
#include "core/time/VirtualClock.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>
#include <mutex>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using MeetingSpeakerStreaming::Failure;
using MeetingSpeakerStreaming::RelaySession;
using MeetingSpeakerStreaming::Segment;
using MeetingSpeakerStreaming::Stream;

namespace {

const QString ticket = u"Tk_0123456789-abcdefghijklmnopqrstuvwxyzABC"_s;

RelaySession relaySession(const QString& withTicket = ticket)
{
    return *RelaySession::make(u"wss://meeting-relay.talvenora.com/v1/meeting"_s, withTicket, false);
}

// The relay session after `delay` on the stream's clock; a cancellation
// (the stream gave up) ends the wait. `throws` makes it fail instead.
QCoro::Task<RelaySession> authorizeAfter(Clock* clock, Clock::Duration delay, RelaySession session, bool throws,
                                         CancellationToken token)
{
    if (delay > Clock::Duration::zero()) {
        auto wait = Async::sleep(*clock, delay, token);
        co_await wait;
    }
    if (throws)
        throw std::runtime_error("account service unavailable");
    co_return session;
}

// What went out of the stream's socket, with the stream clock's time.
struct Sent {
    std::chrono::milliseconds at;
    qsizetype bytes; // -1 for a text message
    QString text;
};

// Passes everything to a real client and writes down each send.
class RecordingSocket final : public STTSocket {
public:
    RecordingSocket(std::shared_ptr<STTSocket> inner, Clock& clock, std::mutex& lock, std::vector<Sent>& sent,
                    int& closes)
        : m_inner(std::move(inner))
        , m_clock(clock)
        , m_lock(lock)
        , m_sent(sent)
        , m_closes(closes)
    {
    }
    void connect() override
    {
        m_inner->onOpen = onOpen;
        m_inner->onText = onText;
        m_inner->onClose = onClose;
        m_inner->connect();
    }
    void sendText(const QString& text) override
    {
        record(-1, text);
        m_inner->sendText(text);
    }
    void sendData(const QByteArray& data) override
    {
        record(data.size(), {});
        m_inner->sendData(data);
    }
    void ping() override { m_inner->ping(); }
    void close() override
    {
        {
            std::lock_guard guard(m_lock);
            ++m_closes;
        }
        m_inner->close();
    }

private:
    void record(qsizetype bytes, const QString& text)
    {
        std::lock_guard guard(m_lock);
        m_sent.push_back(Sent{std::chrono::duration_cast<std::chrono::milliseconds>(m_clock.uptime()), bytes, text});
    }
    std::shared_ptr<STTSocket> m_inner;
    Clock& m_clock;
    std::mutex& m_lock;
    std::vector<Sent>& m_sent;
    int& m_closes;
};

class MeetingSpeakerStreamTest : public ::testing::Test {
public:
    void SetUp() override { ASSERT_TRUE(relay.listening()); }

    // A stream whose sockets reach the loopback relay whatever address the
    // session names, through the product's redirect-refusing client.
    std::unique_ptr<Stream> makeStream(Clock::Duration authorizationDelay = {}, bool authorizationThrows = false,
                                       RelaySession session = relaySession())
    {
        auto factory = [this](const QUrl& url, const Stream::Headers& headers, SerialQueue& queue) {
            {
                std::lock_guard guard(lock);
                ++socketsMade;
                requestedUrl = url;
            }
            auto inner = Stream::relaySocketFactory(clock)(target.isEmpty() ? relay.url() : target, headers, queue);
            return std::make_shared<RecordingSocket>(inner, clock, lock, sent, closes);
        };
        return std::make_unique<Stream>(
            u"mic"_s,
            [this, authorizationDelay, authorizationThrows, session](CancellationToken token) {
                return authorizeAfter(&clock, authorizationDelay, session, authorizationThrows, token);
            },
            [this](Stream::Result result) { finals.push_back(std::move(result)); },
            [this](std::vector<Segment> segments) {
                interruptedBeforeFinal = finals.empty();
                interrupted.push_back(std::move(segments));
            },
            factory, &clock);
    }

    // Moves the stream's clock once the stream has done what was asked of it
    // (so it reads the clock before the move), then lets it run what fell due.
    void advance(Stream& stream, Clock::Duration by)
    {
        (void)stream.phase();
        clock.advance(by);
        (void)stream.phase();
    }

    std::vector<Sent> sentCopy()
    {
        std::lock_guard guard(lock);
        return sent;
    }
    size_t sentCount()
    {
        std::lock_guard guard(lock);
        return sent.size();
    }

    Failure::Kind failureKind(const Stream::Result& result)
    {
        try {
            std::rethrow_exception(result.error);
        } catch (const Failure& failure) {
            return failure.kind();
        }
    }

    bool waitForFinal()
    {
        return pumpUntil([&] { return !finals.empty(); });
    }

    void connectAndReady(Stream& stream)
    {
        ASSERT_TRUE(pumpUntil([&] { return relay.connected(); }));
        relay.ready();
        ASSERT_TRUE(pumpUntil([&] { return stream.phase() == Stream::Phase::ready; }));
    }

    VirtualClock clock;
    LoopbackRelay relay;
    QUrl target;
    std::mutex lock;
    std::vector<Sent> sent;
    int closes = 0;
    int socketsMade = 0;
    QUrl requestedUrl;
    std::vector<Stream::Result> finals;
    std::vector<std::vector<Segment>> interrupted;
    bool interruptedBeforeFinal = false;
};

}

TEST_F(MeetingSpeakerStreamTest, StreamsATrackAtThePaceOfItsAudioAndReturnsItsSegments)
{
    auto stream = makeStream(1s);
    stream->start();
    // Five frames and a half arrive while the stream is still authorising.
    stream->append(QByteArray(17'600, '\x01'));
    advance(*stream, 1s);
    connectAndReady(*stream);
    EXPECT_EQ(requestedUrl, QUrl(u"wss://meeting-relay.talvenora.com/v1/meeting"_s));
    EXPECT_EQ(relay.path, u"/v1/meeting"_s);
    EXPECT_EQ(relay.authorization, u"Bearer "_s + ticket);
    EXPECT_EQ(relay.subprotocol, u"quive-meeting-azure-v1"_s);

    // The first frame goes at once; the backlog follows one frame per 85 ms.
    for (int i = 0; i < 5; ++i)
        advance(*stream, 85ms);
    stream->finish();
    advance(*stream, 85ms);
    ASSERT_TRUE(pumpUntil([&] { return relay.texts.size() == 1; }));
    const auto frames = sentCopy();
    ASSERT_EQ(frames.size(), 7u);
    const std::vector<std::chrono::milliseconds> times = {1000ms, 1085ms, 1170ms, 1255ms, 1340ms, 1425ms, 1425ms};
    for (size_t i = 0; i < frames.size(); ++i)
        EXPECT_EQ(frames[i].at, times[i]) << i;
    EXPECT_EQ(frames[4].bytes, 3200);
    // The half frame goes out whole once the finish is asked for, then the finish message.
    EXPECT_EQ(frames[5].bytes, 1600);
    EXPECT_EQ(frames[6].text, u"{\"type\":\"Finish\"}"_s);
    EXPECT_EQ(relay.texts.front(), u"{\"type\":\"Finish\"}"_s);
    EXPECT_EQ(relay.receivedBytes, 17'600);
    EXPECT_EQ(stream->phase(), Stream::Phase::finishing);

    relay.segment(u"s1"_s, u"1"_s, u"Good morning."_s, 0, 900);
    relay.segment(u"s2"_s, u"unknown"_s, u"Hi."_s, 950, 1200);
    relay.finished(17'600);
    ASSERT_TRUE(waitForFinal());
    ASSERT_TRUE(finals[0].succeeded());
    const std::vector<Segment> expected = {
        {.id = u"mic:s1"_s,
         .speakerID = u"mic:1"_s,
         .text = u"Good morning."_s,
         .startMilliseconds = 0,
         .endMilliseconds = 900,
         .confidence = std::nullopt},
        {.id = u"mic:s2"_s,
         .speakerID = std::nullopt,
         .text = u"Hi."_s,
         .startMilliseconds = 950,
         .endMilliseconds = 1200,
         .confidence = std::nullopt},
    };
    EXPECT_EQ(finals[0].segments, expected);
    EXPECT_TRUE(interrupted.empty());
    EXPECT_EQ(stream->phase(), Stream::Phase::done);
    ASSERT_TRUE(drainMainQueue());
    EXPECT_EQ(finals.size(), 1u);
}

TEST_F(MeetingSpeakerStreamTest, CaughtUpFramesFollowTheAudioClock)
{
    auto stream = makeStream();
    stream->start();
    connectAndReady(*stream);
    stream->append(QByteArray(3200, '\x02'));
    advance(*stream, 40ms);
    stream->append(QByteArray(3200, '\x02'));
    (void)stream->phase();
    advance(*stream, 60ms);
    const auto frames = sentCopy();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].at, 0ms);
    EXPECT_EQ(frames[1].at, 100ms);

    // 2,000 bytes wait for more audio or a finish.
    stream->append(QByteArray(2000, '\x03'));
    advance(*stream, 500ms);
    EXPECT_EQ(sentCount(), 2u);
    stream->finish();
    (void)stream->phase();
    ASSERT_EQ(sentCount(), 4u);
    EXPECT_EQ(sentCopy()[2].bytes, 2000);
    EXPECT_EQ(sentCopy()[3].bytes, -1);
    // Audio after the finish request is dropped.
    stream->append(QByteArray(3200, '\x04'));
    (void)stream->phase();
    EXPECT_EQ(sentCount(), 4u);
    ASSERT_TRUE(pumpUntil([&] { return relay.texts.size() == 1; }));
    relay.finished(8400);
    ASSERT_TRUE(waitForFinal());
    EXPECT_TRUE(finals[0].succeeded());
}

TEST_F(MeetingSpeakerStreamTest, AnEmptyFinishEndsWithoutSegments)
{
    auto stream = makeStream();
    // A finish before start does nothing.
    stream->finish();
    EXPECT_EQ(stream->phase(), Stream::Phase::idle);
    stream->start();
    connectAndReady(*stream);
    stream->append({});
    stream->finish();
    ASSERT_TRUE(pumpUntil([&] { return relay.texts.size() == 1; }));
    relay.finished(0);
    ASSERT_TRUE(waitForFinal());
    ASSERT_TRUE(finals[0].succeeded());
    EXPECT_TRUE(finals[0].segments.empty());
}

TEST_F(MeetingSpeakerStreamTest, FailuresBeforeTheRelayIsReady)
{
    struct Case {
        const char* name;
        Clock::Duration authorizationDelay;
        bool authorizationThrows;
        RelaySession session;
        Clock::Duration wait;
        Failure::Kind expected;
        int socketsMade;
    };
    RelaySession refusedTicket = relaySession();
    refusedTicket.ticket = u"has space"_s;
    const std::vector<Case> cases = {
        {"authorisation throws", {}, true, relaySession(), {}, Failure::Kind::connection, 0},
        {"authorisation too slow", 5s, false, relaySession(), 4s, Failure::Kind::handshakeTimeout, 0},
        {"ticket refused for the headers", {}, false, refusedTicket, {}, Failure::Kind::connection, 0},
        {"no Ready in time", {}, false, relaySession(), 8s, Failure::Kind::handshakeTimeout, 1},
    };
    for (const auto& c : cases) {
        finals.clear();
        socketsMade = 0;
        auto stream = makeStream(c.authorizationDelay, c.authorizationThrows, c.session);
        stream->start();
        if (c.wait > Clock::Duration::zero()) {
            if (c.socketsMade) {
                ASSERT_TRUE(pumpUntil([&] { return stream->phase() == Stream::Phase::connecting; })) << c.name;
            }
            advance(*stream, c.wait - 1ms);
            ASSERT_TRUE(drainMainQueue());
            EXPECT_TRUE(finals.empty()) << c.name;
            advance(*stream, 1ms);
        }
        ASSERT_TRUE(waitForFinal()) << c.name;
        EXPECT_EQ(failureKind(finals[0]), c.expected) << c.name;
        EXPECT_EQ(socketsMade, c.socketsMade) << c.name;
        // A late session after the time limit changes nothing.
        advance(*stream, 2s);
        ASSERT_TRUE(drainMainQueue());
        EXPECT_EQ(finals.size(), 1u) << c.name;
        EXPECT_EQ(socketsMade, c.socketsMade) << c.name;
    }
}

TEST_F(MeetingSpeakerStreamTest, AudioThatCannotBeSentFailsTheStream)
{
    auto odd = makeStream(10s);
    odd->start();
    odd->append(QByteArray(3, '\0'));
    ASSERT_TRUE(waitForFinal());
    EXPECT_EQ(failureKind(finals[0]), Failure::Kind::invalidAudio);

    finals.clear();
    auto accepted = makeStream(10s);
    accepted->start();
    accepted->append(QByteArray(383'000, '\0'));
    accepted->append(QByteArray(1'000, '\0'));
    ASSERT_TRUE(drainMainQueue());
    (void)accepted->phase();
    EXPECT_TRUE(finals.empty());
    accepted->cancel();

    auto backlog = makeStream(10s);
    backlog->start();
    backlog->append(QByteArray(383'000, '\0'));
    backlog->append(QByteArray(1'002, '\0'));
    ASSERT_TRUE(waitForFinal());
    EXPECT_EQ(failureKind(finals[0]), Failure::Kind::audioBacklog);
}

TEST_F(MeetingSpeakerStreamTest, LateFailuresHandOnTheSegmentsAlreadyDelivered)
{
    struct Case {
        const char* name;
        std::function<void(LoopbackRelay&, Stream&, MeetingSpeakerStreamTest&)> end;
        Failure::Kind expected;
    };
    const std::vector<Case> cases = {
        {"explicit completion",
         [](LoopbackRelay& relay, Stream& stream, MeetingSpeakerStreamTest&) {
             stream.finish();
             ASSERT_TRUE(pumpUntil([&] { return relay.texts.size() == 1; }));
             relay.finished(0, u"explicit"_s);
         },
         Failure::Kind::incompleteFinal},
        {"relay error",
         [](LoopbackRelay& relay, Stream&, MeetingSpeakerStreamTest&) {
             relay.send(u"{\"type\":\"Error\",\"code\":\"busy\"}"_s);
         },
         Failure::Kind::incompleteFinal},
        {"relay drops the connection", [](LoopbackRelay& relay, Stream&, MeetingSpeakerStreamTest&) { relay.drop(); },
         Failure::Kind::connection},
        {"owner interrupts", [](LoopbackRelay&, Stream& stream, MeetingSpeakerStreamTest&) { stream.interrupt(); },
         Failure::Kind::incompleteFinal},
        {"no Finished in time",
         [](LoopbackRelay& relay, Stream& stream, MeetingSpeakerStreamTest& test) {
             stream.finish();
             ASSERT_TRUE(pumpUntil([&] { return relay.texts.size() == 1; }));
             test.advance(stream, 20s);
         },
         Failure::Kind::finalTimeout},
    };
    for (const auto& c : cases) {
        LoopbackRelay fresh;
        target = fresh.url();
        finals.clear();
        interrupted.clear();
        auto stream = makeStream();
        stream->start();
        ASSERT_TRUE(pumpUntil([&] { return fresh.connected(); })) << c.name;
        fresh.ready();
        for (int i = 1; i <= 3; ++i)
            fresh.segment(u"s"_s + QString::number(i), u"1"_s, u"Words"_s, i * 100, i * 100 + 50);
        ASSERT_TRUE(fresh.roundTrip()) << c.name;
        ASSERT_EQ(stream->phase(), Stream::Phase::ready) << c.name;
        c.end(fresh, *stream, *this);
        ASSERT_TRUE(waitForFinal()) << c.name;
        EXPECT_EQ(failureKind(finals[0]), c.expected) << c.name;
        ASSERT_EQ(interrupted.size(), 1u) << c.name;
        EXPECT_TRUE(interruptedBeforeFinal) << c.name;
        EXPECT_EQ(interrupted[0].size(), 3u) << c.name;
        EXPECT_EQ(interrupted[0][0].id, u"mic:s1"_s) << c.name;
    }
}

TEST_F(MeetingSpeakerStreamTest, CancelCallsNothingAndClosesTheSocket)
{
    auto stream = makeStream();
    stream->start();
    connectAndReady(*stream);
    stream->cancel();
    stream->cancel();
    stream->finish();
    stream->interrupt();
    EXPECT_EQ(stream->phase(), Stream::Phase::done);
    ASSERT_TRUE(pumpUntil([&] { return relay.disconnections == 1; }));
    ASSERT_TRUE(drainMainQueue());
    EXPECT_TRUE(finals.empty());
    EXPECT_TRUE(interrupted.empty());
}

TEST_F(MeetingSpeakerStreamTest, ARedirectedUpgradeIsNotFollowed)
{
    // An upgrade answered with a redirect to the loopback relay: the ticket
    // must not travel there.
    QTcpServer redirecting;
    ASSERT_TRUE(redirecting.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&redirecting, &QTcpServer::newConnection, [&] {
        QTcpSocket* socket = redirecting.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] {
            socket->readAll();
            socket->write("HTTP/1.1 307 Temporary Redirect\r\nLocation: " + relay.url().toEncoded()
                          + "\r\nContent-Length: 0\r\n\r\n");
            socket->flush();
        });
    });
    target = QUrl(u"ws://127.0.0.1:%1/v1/meeting"_s.arg(redirecting.serverPort()));
    auto stream = makeStream();
    stream->start();
    ASSERT_TRUE(waitForFinal());
    EXPECT_EQ(failureKind(finals[0]), Failure::Kind::connection);
    ASSERT_TRUE(drainMainQueue());
    EXPECT_EQ(relay.connections, 0);
}
