#include "account/HostedAccess.h"
#include "core/async/CancellationSource.h"
#include "core/error/CancellationError.h"
#include "core/store/InMemoryDefaults.h"
#include "core/time/VirtualClock.h"
#include "net/NetworkError.h"
#include "product/HostedServiceError.h"

#include "FakeHostedService.h"
#include "support/EventLoopPump.h"
#include "support/TaskProbe.h"

#include <QRegularExpression>
#include <QUuid>

using namespace std::chrono_literals;

namespace {

const QByteArray registrationRoute = "POST /v1/installations";

}

class HostedAccessTest : public ::testing::Test {
protected:
    FakeHostedService service;
    VirtualClock clock;
    std::shared_ptr<InMemoryDefaults> defaults = std::make_shared<InMemoryDefaults>();
    HostedAccess access{defaults, nullptr, &clock};

    double now() const { return double(clock.wallTime().toSecsSinceEpoch()); }

    // Answers each registration with "token-<n>", valid for `life` seconds.
    void issueTokens(double life = 3600, bool held = false)
    {
        service.route(registrationRoute, [this, life, held](const FakeHostedService::Request&) {
            auto reply = FakeHostedService::tokenReply("token-" + QByteArray::number(service.count(registrationRoute)),
                                                       now() + life);
            reply.held = held;
            return reply;
        });
    }

    std::shared_ptr<TaskProbe<QString>> token(const QString& base, CancellationToken cancel = {})
    {
        return probe(access.token(base, cancel));
    }
    QString tokenNow(const QString& base)
    {
        auto call = token(base);
        EXPECT_TRUE(pumpUntil([&] { return call->done; }));
        if (call->error)
            std::rethrow_exception(call->error);
        return call->value.value_or(QString());
    }
    void wait(QCoro::Task<void> task)
    {
        auto done = probe(std::move(task));
        ASSERT_TRUE(pumpUntil([&] { return done->done; }));
    }
};

TEST_F(HostedAccessTest, RegistersWithAStoredIdentifierAndReusesTheTokenUntilAMinuteIsLeft)
{
    issueTokens(3600);
    EXPECT_EQ(tokenNow(service.origin()), QStringLiteral("token-1"));
    const auto request = service.requests(registrationRoute).value(0);
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_TRUE(request.header("Authorization").isEmpty());
    const QString stored = defaults->string(HostedAccess::installationIDKey()).value_or(QString());
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^[0-9A-F]{8}-([0-9A-F]{4}-){3}[0-9A-F]{12}$")).match(stored).hasMatch())
        << stored.toStdString();
    EXPECT_EQ(request.json(), QJsonObject({{QStringLiteral("installation_id"), stored.toLower()}}));

    // Reused without a request while more than 60 s are left.
    clock.suspend(3600s - 61s);
    EXPECT_EQ(tokenNow(service.origin()), QStringLiteral("token-1"));
    EXPECT_EQ(service.count(registrationRoute), 1);
    // At 60 s or less a new registration goes out, with the same identifier.
    clock.suspend(1s);
    EXPECT_EQ(tokenNow(service.origin()), QStringLiteral("token-2"));
    EXPECT_EQ(service.requests(registrationRoute).value(1).json(), request.json());
}

TEST_F(HostedAccessTest, ReplacesAMalformedStoredIdentifier)
{
    defaults->set(HostedAccess::installationIDKey(), QStringLiteral("not-a-uuid"));
    issueTokens();
    tokenNow(service.origin());
    const QString stored = defaults->string(HostedAccess::installationIDKey()).value_or(QString());
    EXPECT_FALSE(QUuid::fromString(stored).isNull());
    EXPECT_EQ(service.requests(registrationRoute).value(0).json().value(QStringLiteral("installation_id")).toString(),
              stored.toLower());
}

TEST_F(HostedAccessTest, ConcurrentCallersShareOneRegistrationAndAWaiterMayLeave)
{
    issueTokens(3600, /*held*/ true);
    CancellationSource leaving;
    auto starter = token(service.origin(), leaving.token());
    auto joiner = token(service.origin());
    ASSERT_TRUE(pumpUntil([&] { return service.heldCount() == 1; }));
    // The caller that started the registration gives up; the work goes on.
    leaving.cancel();
    ASSERT_TRUE(pumpUntil([&] { return starter->done; }));
    EXPECT_TRUE(starter->failedWith<CancellationError>());
    auto late = token(service.origin());
    ASSERT_TRUE(drainMainQueue()); // the late caller joins the registration under way
    service.releaseHeld();
    ASSERT_TRUE(pumpUntil([&] { return joiner->done && late->done; }));
    EXPECT_EQ(joiner->value, QStringLiteral("token-1"));
    EXPECT_EQ(late->value, QStringLiteral("token-1"));
    EXPECT_EQ(service.count(registrationRoute), 1);
    // The abandoned starter's registration still filled the cache.
    EXPECT_EQ(tokenNow(service.origin()), QStringLiteral("token-1"));
    EXPECT_EQ(service.count(registrationRoute), 1);
}

TEST_F(HostedAccessTest, KeepsOneOriginsTokenFromAnother)
{
    FakeHostedService other;
    issueTokens();
    other.route(registrationRoute, FakeHostedService::tokenReply("other-token", now() + 3600));
    EXPECT_EQ(tokenNow(service.origin()), QStringLiteral("token-1"));
    EXPECT_EQ(tokenNow(other.origin()), QStringLiteral("other-token"));
    // The other origin's registration replaced the cache.
    EXPECT_EQ(tokenNow(service.origin()), QStringLiteral("token-2"));
}

TEST_F(HostedAccessTest, RefusesUnusableRegistrationAnswers)
{
    struct Case {
        const char* what;
        FakeHostedService::Reply reply;
    };
    const double t = now();
    const QByteArray longest(4095, 'x');
    const Case refused[] = {
        {"status 500", FakeHostedService::Reply::json(500, R"({"token":"a","expires_at":1e12})")},
        {"status 201", FakeHostedService::tokenReply("a", t + 3600)},
        {"redirect", FakeHostedService::Reply::redirect("http://127.0.0.1:1/v1/installations")},
        {"expiry at 60 s", FakeHostedService::tokenReply("a", t + 60)},
        {"expiry in the past", FakeHostedService::tokenReply("a", t - 10)},
        {"empty token", FakeHostedService::tokenReply("", t + 3600)},
        {"token of 4096 bytes", FakeHostedService::tokenReply(longest + 'x', t + 3600)},
        {"expiry a string", FakeHostedService::Reply::json(200, R"({"token":"a","expires_at":"9999999999"})")},
        {"token a number", FakeHostedService::Reply::json(200, R"({"token":7,"expires_at":9999999999})")},
        {"no expiry", FakeHostedService::Reply::json(200, R"({"token":"a"})")},
        {"an array", FakeHostedService::Reply::json(200, R"([{"token":"a","expires_at":9999999999}])")},
    };
    for (const Case& c : refused) {
        auto reply = c.reply;
        if (QByteArray(c.what) == "status 201")
            reply.status = 201;
        service.route(registrationRoute, reply);
        auto call = token(service.origin());
        ASSERT_TRUE(pumpUntil([&] { return call->done; })) << c.what;
        ASSERT_TRUE(call->failedWith<HostedServiceError>()) << c.what;
        try {
            std::rethrow_exception(call->error);
        } catch (const HostedServiceError& error) {
            EXPECT_EQ(error.kind(), HostedServiceError::Kind::unavailable);
            EXPECT_EQ(error.userText(),
                      QStringLiteral("The free service could not connect. Please try again later. Your recording "
                                     "stays saved on this computer."));
        }
    }

    service.route(registrationRoute, FakeHostedService::Reply::json(200, "{token"));
    auto notJSON = token(service.origin());
    ASSERT_TRUE(pumpUntil([&] { return notJSON->done; }));
    EXPECT_TRUE(notJSON->failedWith<NetworkError>());

    // The edges that pass, and a failure leaves no registration behind.
    service.route(registrationRoute, FakeHostedService::tokenReply(longest, t + 61));
    EXPECT_EQ(tokenNow(service.origin()), QString::fromLatin1(longest));
}

TEST_F(HostedAccessTest, ATransportFailureReachesTheCallerUnchangedAndTimesOutAfterTenSeconds)
{
    const QString gone = [] {
        FakeHostedService closed;
        return closed.origin();
    }();
    auto refused = token(gone);
    ASSERT_TRUE(pumpUntil([&] { return refused->done; }));
    EXPECT_TRUE(refused->failedWith<NetworkError>());

    issueTokens(3600, /*held*/ true);
    auto slow = token(service.origin());
    ASSERT_TRUE(pumpUntil([&] { return service.heldCount() == 1; }));
    clock.advance(9900ms);
    ASSERT_TRUE(drainMainQueue());
    EXPECT_FALSE(slow->done);
    clock.advance(200ms);
    ASSERT_TRUE(pumpUntil([&] { return slow->done; }));
    ASSERT_TRUE(slow->failedWith<NetworkError>());
    try {
        std::rethrow_exception(slow->error);
    } catch (const NetworkError& error) {
        EXPECT_EQ(error.kind(), NetworkError::Kind::timedOut);
    }
    // The next call starts a new registration.
    issueTokens();
    EXPECT_EQ(tokenNow(service.origin()), QStringLiteral("token-2"));
}

TEST_F(HostedAccessTest, InvalidatesOnlyTheRejectedTokenOfItsOrigin)
{
    issueTokens();
    EXPECT_EQ(tokenNow(service.origin()), QStringLiteral("token-1"));
    wait(access.invalidate(service.origin(), QStringLiteral("older-token")));
    wait(access.invalidate(QStringLiteral("https://other.example.com"), QStringLiteral("token-1")));
    EXPECT_EQ(tokenNow(service.origin()), QStringLiteral("token-1"));
    EXPECT_EQ(service.count(registrationRoute), 1);

    wait(access.invalidate(service.origin(), QStringLiteral("token-1")));
    EXPECT_EQ(tokenNow(service.origin()), QStringLiteral("token-2"));
    wait(access.invalidate());
    EXPECT_EQ(tokenNow(service.origin()), QStringLiteral("token-3"));
    const auto requests = service.requests(registrationRoute);
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests[0].json(), requests[2].json());
}
