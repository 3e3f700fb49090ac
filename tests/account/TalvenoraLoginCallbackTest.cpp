#include "account/TalvenoraLoginCallback.h"
#include "core/async/CancellationSource.h"
#include "core/error/CancellationError.h"
#include "core/time/VirtualClock.h"
#include "net/NetworkError.h"

#include "support/EventLoopPump.h"
#include "support/TaskProbe.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QUrl>

using namespace std::chrono_literals;

namespace {

const QString redirect = QStringLiteral("http://127.0.0.1:5123/quive/callback");
const QString state = QStringLiteral("sTaTe-0123456789_abcdefghijklmnopqrstuvwxyz");
const QString code = QStringLiteral("CoDe-0123456789_abcdefghijklmnopqrstuvwxyz0");

QString request(const QString& target, const QString& host = QStringLiteral("Host: 127.0.0.1:5123"),
                const QString& requestLine = {})
{
    const QString line
        = requestLine.isEmpty() ? QStringLiteral("GET ") + target + QStringLiteral(" HTTP/1.1") : requestLine;
    return line + QStringLiteral("\r\n") + host + QStringLiteral("\r\nAccept: */*\r\n\r\n");
}

QString query(const QString& c, const QString& s)
{
    return QStringLiteral("/quive/callback?code=") + c + QStringLiteral("&state=") + s;
}

QByteArray page(bool accepted)
{
    const QByteArray body = accepted ? "You can return to Talvenora Quive."
                                     : "This sign-in does not belong to this Quive app. Start again from Quive.";
    return QByteArray(accepted ? "HTTP/1.1 200 OK" : "HTTP/1.1 400 Bad Request")
        + "\r\nContent-Type: text/plain; charset=utf-8\r\nCache-Control: no-store\r\nReferrer-Policy: no-referrer\r\n"
          "Content-Security-Policy: default-src 'none'; frame-ancestors 'none'\r\nConnection: close\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// A browser stand-in: one connection, the request sent in `pieces`, and
// everything the listener answered until it closed.
struct Browser {
    QTcpSocket socket;
    QByteArray received;
    bool closed = false;

    explicit Browser(quint16 port)
    {
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { received += socket.readAll(); });
        QObject::connect(&socket, &QTcpSocket::disconnected, [this] { closed = true; });
        QObject::connect(&socket, &QTcpSocket::errorOccurred, [this] { closed = true; });
        socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        pumpUntil([&] { return socket.state() == QAbstractSocket::ConnectedState || closed; });
    }
    void send(const QByteArray& bytes)
    {
        socket.write(bytes);
        socket.flush();
    }
    QByteArray answer(const QByteArray& bytes)
    {
        send(bytes);
        pumpUntil([&] { return closed; });
        return received;
    }
};

quint16 portOf(const QString& uri)
{
    return quint16(QUrl(uri).port());
}

}

TEST(TalvenoraLoginCallbackParseTest, AcceptsOnlyTheExactReturn)
{
    const QString good = query(code, state);
    EXPECT_EQ(TalvenoraLoginCallback::parse(request(good), redirect, state), code);
    const QString swapped = QStringLiteral("/quive/callback?state=") + state + QStringLiteral("&code=") + code;
    EXPECT_EQ(TalvenoraLoginCallback::parse(request(swapped), redirect, state), code);
    EXPECT_EQ(
        TalvenoraLoginCallback::parse(request(good, QStringLiteral("hOsT: \t127.0.0.1:5123 \t")), redirect, state),
        code);

    struct Case {
        const char* what;
        QString text;
    };
    const QString a42 = code.left(42);
    const Case refused[] = {
        {"host localhost", request(good, QStringLiteral("Host: localhost:5123"))},
        {"another port", request(good, QStringLiteral("Host: 127.0.0.1:5124"))},
        {"another machine", request(good, QStringLiteral("Host: 192.0.2.7:5123"))},
        {"no host", request(good, QStringLiteral("Accept-Language: en"))},
        {"two hosts", request(good, QStringLiteral("Host: 127.0.0.1:5123\r\nHost: 127.0.0.1:5123"))},
        {"a host line in the body", request(good) + QStringLiteral("host: 127.0.0.1:5123")},
        {"code of 42", request(query(a42, state))},
        {"code of 44", request(query(code + QLatin1Char('A'), state))},
        {"code with +", request(query(a42 + QLatin1Char('+'), state))},
        {"code with /", request(query(a42 + QStringLiteral("%2F"), state))},
        {"code with =", request(query(a42 + QStringLiteral("%3D"), state))},
        {"state one byte off", request(query(code, state.left(42) + QLatin1Char('X')))},
        {"state longer", request(query(code, state + QLatin1Char('x')))},
        {"state shorter", request(query(code, state.left(42)))},
        {"state missing", request(QStringLiteral("/quive/callback?code=") + code)},
        {"state without value", request(QStringLiteral("/quive/callback?code=") + code + QStringLiteral("&state"))},
        {"third parameter", request(good + QStringLiteral("&x=1"))},
        {"repeated code", request(good + QStringLiteral("&code=") + code)},
        {"fragment", request(good + QStringLiteral("#top"))},
        {"POST",
         request(good, QStringLiteral("Host: 127.0.0.1:5123"),
                 QStringLiteral("POST ") + good + QStringLiteral(" HTTP/1.1"))},
        {"lower-case get",
         request(good, QStringLiteral("Host: 127.0.0.1:5123"),
                 QStringLiteral("get ") + good + QStringLiteral(" HTTP/1.1"))},
        {"HTTP/1.0",
         request(good, QStringLiteral("Host: 127.0.0.1:5123"),
                 QStringLiteral("GET ") + good + QStringLiteral(" HTTP/1.0"))},
        {"double space",
         request(good, QStringLiteral("Host: 127.0.0.1:5123"),
                 QStringLiteral("GET  ") + good + QStringLiteral(" HTTP/1.1"))},
        {"no query", request(QStringLiteral("/quive/callback"))},
        {"another path", request(QStringLiteral("/quive/callbacks?code=") + code + QStringLiteral("&state=") + state)},
    };
    for (const Case& c : refused)
        EXPECT_EQ(TalvenoraLoginCallback::parse(c.text, redirect, state), std::nullopt) << c.what;
    EXPECT_EQ(TalvenoraLoginCallback::parse(request(good), QStringLiteral("http://127.0.0.1/quive/callback"), state),
              std::nullopt);
}

TEST(TalvenoraLoginCallbackParseTest, DrawsFreshValuesAndTheirS256Challenge)
{
    TalvenoraLoginCallback first;
    TalvenoraLoginCallback second;
    const QRegularExpression shape(QStringLiteral("^[A-Za-z0-9_-]{43}$"));
    for (const QString& value : {first.state(), first.verifier(), first.challenge()})
        EXPECT_TRUE(shape.match(value).hasMatch()) << value.toStdString();
    EXPECT_NE(first.state(), first.verifier());
    EXPECT_NE(first.state(), second.state());
    const QByteArray digest = QCryptographicHash::hash(first.verifier().toUtf8(), QCryptographicHash::Sha256);
    EXPECT_EQ(first.challenge(),
              QString::fromLatin1(digest.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)));
    EXPECT_TRUE(TalvenoraLoginCallback::constantTimeEquals("abc", "abc"));
    EXPECT_FALSE(TalvenoraLoginCallback::constantTimeEquals("abc", "abd"));
    EXPECT_FALSE(TalvenoraLoginCallback::constantTimeEquals("abc", "abcd"));
}

class TalvenoraLoginCallbackTest : public ::testing::Test {
protected:
    VirtualClock clock;
    std::unique_ptr<TalvenoraLoginCallback> callback = std::make_unique<TalvenoraLoginCallback>(&clock);
    QString uri;
    quint16 port = 0;

    void SetUp() override
    {
        auto started = probe(callback->start());
        ASSERT_TRUE(pumpUntil([&] { return started->done; }));
        ASSERT_FALSE(started->error);
        uri = *started->value;
        port = portOf(uri);
    }
    QByteArray returnRequest(const QString& withState)
    {
        return request(query(code, withState), QStringLiteral("Host: 127.0.0.1:") + QString::number(port)).toUtf8();
    }
};

TEST_F(TalvenoraLoginCallbackTest, RefusesAForgedReturnThenAcceptsTheRightOne)
{
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^http://127\\.0\\.0\\.1:[0-9]+/quive/callback$")).match(uri).hasMatch());
    auto received = probe(callback->receive());

    Browser forged(port);
    EXPECT_EQ(forged.answer(returnRequest(state)), page(false));
    ASSERT_TRUE(drainMainQueue());
    EXPECT_FALSE(received->done);

    Browser browser(port);
    EXPECT_EQ(browser.answer(returnRequest(callback->state())), page(true));
    ASSERT_TRUE(pumpUntil([&] { return received->done; }));
    EXPECT_EQ(received->value, code);

    // The flow has ended: the listener is gone and the outcome stays.
    Browser late(port);
    EXPECT_TRUE(late.answer(returnRequest(callback->state())).isEmpty());
    auto again = probe(callback->receive());
    ASSERT_TRUE(pumpUntil([&] { return again->done; }));
    EXPECT_EQ(again->value, code);
    auto restart = probe(callback->start());
    ASSERT_TRUE(pumpUntil([&] { return restart->done; }));
    EXPECT_TRUE(restart->failedWith<CancellationError>());
}

TEST_F(TalvenoraLoginCallbackTest, AnswersARequestSplitOverPacketsOnceItsHeadIsComplete)
{
    auto received = probe(callback->receive());
    Browser browser(port);
    const QByteArray whole = returnRequest(callback->state());
    browser.send(whole.left(10));
    browser.send(whole.mid(10, whole.size() - 12));
    EXPECT_TRUE(browser.received.isEmpty());
    EXPECT_EQ(browser.answer(whole.right(2)), page(true));
    ASSERT_TRUE(pumpUntil([&] { return received->done; }));
    EXPECT_EQ(received->value, code);
}

TEST_F(TalvenoraLoginCallbackTest, DropsOversizedAndUnfinishedRequestsWithoutEndingTheFlow)
{
    auto received = probe(callback->receive());
    Browser huge(port);
    huge.send("GET /quive/callback?code=x HTTP/1.1\r\nX-Filler: " + QByteArray(70 * 1024, 'a'));
    ASSERT_TRUE(pumpUntil([&] { return huge.closed; }));
    EXPECT_TRUE(huge.received.isEmpty());

    const int timers = clock.pendingTimers();
    Browser slow(port);
    slow.send("GET /quive/callback?code=");
    // Accepted: its time limit is running.
    ASSERT_TRUE(pumpUntil([&] { return clock.pendingTimers() == timers + 1; }));
    clock.advance(4900ms);
    ASSERT_TRUE(drainMainQueue());
    EXPECT_FALSE(slow.closed);
    clock.advance(200ms);
    ASSERT_TRUE(pumpUntil([&] { return slow.closed; }));
    EXPECT_TRUE(slow.received.isEmpty());

    EXPECT_FALSE(received->done);
    Browser browser(port);
    EXPECT_EQ(browser.answer(returnRequest(callback->state())), page(true));
    ASSERT_TRUE(pumpUntil([&] { return received->done; }));
}

TEST_F(TalvenoraLoginCallbackTest, ClosesAFifthConnectionAtOnce)
{
    std::vector<std::unique_ptr<Browser>> open;
    const int timers = clock.pendingTimers();
    for (int i = 0; i < 4; ++i) {
        open.push_back(std::make_unique<Browser>(port));
        open.back()->send("GET /");
    }
    // All four accepted, each under its time limit.
    ASSERT_TRUE(pumpUntil([&] { return clock.pendingTimers() == timers + 4; }));
    Browser fifth(port);
    ASSERT_TRUE(pumpUntil([&] { return fifth.closed; }));
    EXPECT_TRUE(fifth.received.isEmpty());
    for (const auto& browser : open)
        EXPECT_FALSE(browser->closed);
    // A closed one frees its place.
    open.front()->socket.abort();
    ASSERT_TRUE(pumpUntil([&] { return clock.pendingTimers() == timers + 3; }));
    Browser next(port);
    EXPECT_EQ(next.answer(returnRequest(callback->state())), page(true));
}

TEST_F(TalvenoraLoginCallbackTest, GivesUpAfterTenMinutes)
{
    auto received = probe(callback->receive());
    clock.advance(599s);
    ASSERT_TRUE(drainMainQueue());
    EXPECT_FALSE(received->done);
    clock.advance(1s);
    ASSERT_TRUE(pumpUntil([&] { return received->done; }));
    ASSERT_TRUE(received->failedWith<NetworkError>());
    try {
        std::rethrow_exception(received->error);
    } catch (const NetworkError& error) {
        EXPECT_EQ(error.kind(), NetworkError::Kind::timedOut);
    }
}

TEST_F(TalvenoraLoginCallbackTest, CloseOrACancelledWaiterEndsTheFlowAsCancelled)
{
    CancellationSource leaving;
    auto received = probe(callback->receive(leaving.token()));
    leaving.cancel();
    ASSERT_TRUE(pumpUntil([&] { return received->done; }));
    EXPECT_TRUE(received->failedWith<CancellationError>());
    Browser late(port);
    EXPECT_TRUE(late.answer(returnRequest(callback->state())).isEmpty());

    TalvenoraLoginCallback other(&clock);
    other.close();
    auto start = probe(other.start());
    ASSERT_TRUE(pumpUntil([&] { return start->done; }));
    EXPECT_TRUE(start->failedWith<CancellationError>());
}
