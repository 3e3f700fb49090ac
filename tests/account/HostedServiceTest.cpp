#include "account/HostedService.h"
#include "account/HostedTransport.h"
#include "core/async/CancellationSource.h"
#include "core/io/AppBundle.h"
#include "core/time/VirtualClock.h"
#include "net/HttpExchange.h"
#include "product/HostedServiceError.h"

#include "FakeHostedService.h"
#include "support/EventLoopPump.h"
#include "support/TaskProbe.h"

#include <QSignalSpy>

using namespace std::chrono_literals;

namespace {

const QByteArray statusRoute = "GET /v1/status";

std::optional<QString> text(const char* value)
{
    return QString::fromUtf8(value);
}

}

TEST(HostedServiceOriginTest, AcceptsOnlyAPlainHttpsOrigin)
{
    struct Case {
        const char* address;
        std::optional<QString> origin;
    };
    const auto host = QStringLiteral("https://free.example.com");
    const Case cases[] = {
        {"https://free.example.com", host},
        {"https://free.example.com/", host},
        {"https://free.example.com:443", host},
        {"https://free.example.com:443/", host},
        {"http://free.example.com", std::nullopt},
        {"HTTPS://free.example.com", std::nullopt},
        {"https://free.example.com:8443", std::nullopt},
        {"https://free.example.com/v1", std::nullopt},
        {"https://user@free.example.com", std::nullopt},
        {"https://user:secret@free.example.com", std::nullopt},
        {"https://@free.example.com", std::nullopt},
        {"https://free.example.com?x=1", std::nullopt},
        {"https://free.example.com?", std::nullopt},
        {"https://free.example.com#top", std::nullopt},
        {"https://localhost", std::nullopt},
        {"https://LocalHost", std::nullopt},
        {"https://api.localhost", std::nullopt},
        {"https://127.0.0.1", std::nullopt},
        {"https://[::1]", std::nullopt},
        {"https://", std::nullopt},
        {"https://free example.com", std::nullopt},
        {" https://free.example.com", std::nullopt},
        {"", std::nullopt},
        {"free.example.com", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HostedService::validatedOrigin(text(c.address)), c.origin) << c.address;
    EXPECT_EQ(HostedService::validatedOrigin(std::nullopt), std::nullopt);
}

TEST(HostedServiceOriginTest, ReadsTheBuildInformationKeyOnlyWhenItIsAUsableString)
{
    AppBundle bundle;
    EXPECT_EQ(HostedService::baseURL(bundle), std::nullopt);
    bundle.info.insert(QStringLiteral("TalvenoraServiceURL"), QStringLiteral("https://free.example.com/"));
    EXPECT_EQ(HostedService::baseURL(bundle), QStringLiteral("https://free.example.com"));
    bundle.info.insert(QStringLiteral("TalvenoraServiceURL"), 42);
    EXPECT_EQ(HostedService::baseURL(bundle), std::nullopt);
    bundle.info.insert(QStringLiteral("TalvenoraServiceURL"), QStringLiteral("http://free.example.com"));
    EXPECT_EQ(HostedService::baseURL(bundle), std::nullopt);
    // The default build has no hosted service.
    EXPECT_EQ(HostedService::baseURL(), std::nullopt);
}

TEST(HostedServiceErrorTest, KeepsTheMessageAsTheUserTextAndTellsTheKinds)
{
    const auto unavailable = HostedServiceError::unavailable(QStringLiteral("Try later."));
    EXPECT_EQ(unavailable.kind(), HostedServiceError::Kind::unavailable);
    EXPECT_EQ(unavailable.code(), QStringLiteral("unavailable"));
    EXPECT_EQ(unavailable.userText(), QStringLiteral("Try later."));
    const auto signIn = HostedServiceError::signInRequired(HostedServiceError::sessionExpiredMessage());
    EXPECT_EQ(signIn.kind(), HostedServiceError::Kind::signInRequired);
    EXPECT_EQ(signIn.code(), QStringLiteral("signInRequired"));
    EXPECT_EQ(signIn.userText(), QStringLiteral("Your Talvenora session expired. Sign in again."));
    EXPECT_EQ(HostedServiceError::signInMessage(), QStringLiteral("Sign in to Talvenora in Settings → Account."));
}

TEST(HostedTransportTest, HandsARedirectToTheCallerInsteadOfFollowingIt)
{
    FakeHostedService service;
    FakeHostedService elsewhere;
    service.route(statusRoute,
                  FakeHostedService::Reply::redirect((elsewhere.origin() + QStringLiteral("/v1/status")).toUtf8()));
    elsewhere.route(statusRoute, FakeHostedService::Reply::json(200, R"({"ready":true})"));
    VirtualClock clock;
    HttpRequest request;
    request.url = QUrl(service.origin() + QStringLiteral("/v1/status"));
    request.method = "GET";
    request.setHeader("Authorization", "Bearer secret");
    auto reply = probe(HttpExchange::readWhole(clock, HostedTransport::session(), request, {}));
    ASSERT_TRUE(pumpUntil([&] { return reply->done; }));
    ASSERT_FALSE(reply->error);
    EXPECT_EQ(reply->value->head.status, 302);
    EXPECT_EQ(elsewhere.count(), 0);
    EXPECT_TRUE(service.requests().value(0).header("Cookie").isEmpty());
}

class HostedServiceTest : public ::testing::Test {
protected:
    FakeHostedService service;
    VirtualClock clock;

    std::unique_ptr<HostedService> make() { return std::make_unique<HostedService>(service.origin(), nullptr, &clock); }
    void refreshAndWait(HostedService& hosted)
    {
        auto done = probe(hosted.refresh());
        ASSERT_TRUE(pumpUntil([&] { return done->done; }));
    }
};

TEST_F(HostedServiceTest, PublishesReadyOnlyForA200WithReadyTrue)
{
    struct Case {
        int status;
        QByteArray body;
        bool ready;
    };
    const Case cases[] = {
        {200, R"({"ready":true,"region":"eu"})", true},
        {200, R"({"ready":false})", false},
        {200, R"({"ready":"true"})", false},
        {200, "", false},
        {200, "[true]", false},
        {200, R"({"status":"ok"})", false},
        {503, R"({"ready":true})", false},
    };
    for (const Case& c : cases) {
        service.route(statusRoute, FakeHostedService::Reply::json(c.status, c.body));
        auto hosted = make();
        EXPECT_EQ(hosted->state(), HostedServiceState::checking());
        refreshAndWait(*hosted);
        const auto expected = c.ready ? HostedServiceState::ready()
                                      : HostedServiceState::unavailable(HostedService::unreachableMessage());
        EXPECT_EQ(hosted->state(), expected) << c.body.constData() << ' ' << c.status;
    }
    EXPECT_EQ(HostedServiceState::unavailable(HostedService::unreachableMessage()).message(),
              QStringLiteral("Cannot reach the free service. Check your connection and try again."));
}

TEST_F(HostedServiceTest, ARedirectOrAnUnreachableServiceIsUnavailable)
{
    FakeHostedService elsewhere;
    elsewhere.route(statusRoute, FakeHostedService::Reply::json(200, R"({"ready":true})"));
    service.route(statusRoute,
                  FakeHostedService::Reply::redirect((elsewhere.origin() + QStringLiteral("/v1/status")).toUtf8()));
    auto hosted = make();
    refreshAndWait(*hosted);
    EXPECT_EQ(hosted->state(), HostedServiceState::unavailable(HostedService::unreachableMessage()));
    EXPECT_EQ(elsewhere.count(), 0);

    // Nothing listens on a port the service gave up.
    const QString gone = [] {
        FakeHostedService closed;
        return closed.origin();
    }();
    HostedService offline(gone, nullptr, &clock);
    refreshAndWait(offline);
    EXPECT_EQ(offline.state(), HostedServiceState::unavailable(HostedService::unreachableMessage()));
}

TEST_F(HostedServiceTest, WithoutAnAddressReportsTheBuildAndSendsNothing)
{
    HostedService hosted(std::nullopt, nullptr, &clock);
    QSignalSpy changes(&hosted, &HostedService::stateChanged);
    refreshAndWait(hosted);
    EXPECT_EQ(
        hosted.state(),
        HostedServiceState::unavailable(QStringLiteral("The free service has not been connected to this build yet.")));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(service.count(), 0);
}

TEST_F(HostedServiceTest, ANewerRefreshWinsOverAnOlderOneThatEndsLate)
{
    // A (held) starts, B answers ready; A then fails: ready stays.
    service.route(statusRoute, [](const FakeHostedService::Request&) {
        auto reply = FakeHostedService::Reply::json(503, "{}");
        reply.held = true;
        return reply;
    });
    auto hosted = make();
    auto first = probe(hosted->refresh());
    ASSERT_TRUE(pumpUntil([&] { return service.heldCount() == 1; }));
    service.route(statusRoute, FakeHostedService::Reply::json(200, R"({"ready":true})"));
    refreshAndWait(*hosted);
    EXPECT_EQ(hosted->state(), HostedServiceState::ready());
    service.releaseHeld();
    ASSERT_TRUE(pumpUntil([&] { return first->done; }));
    EXPECT_EQ(hosted->state(), HostedServiceState::ready());

    // The reverse: A (held) would be ready, B fails first; A's late readiness
    // does not hide B's failure.
    service.route(statusRoute, [](const FakeHostedService::Request&) {
        auto reply = FakeHostedService::Reply::json(200, R"({"ready":true})");
        reply.held = true;
        return reply;
    });
    auto older = probe(hosted->refresh());
    ASSERT_TRUE(pumpUntil([&] { return service.heldCount() == 1; }));
    service.route(statusRoute, FakeHostedService::Reply::json(500, "{}"));
    refreshAndWait(*hosted);
    EXPECT_EQ(hosted->state(), HostedServiceState::unavailable(HostedService::unreachableMessage()));
    service.releaseHeld();
    ASSERT_TRUE(pumpUntil([&] { return older->done; }));
    EXPECT_EQ(hosted->state(), HostedServiceState::unavailable(HostedService::unreachableMessage()));
}

TEST_F(HostedServiceTest, ACancelledRefreshPublishesNothingAndLetsAnOlderOnePublish)
{
    service.route(statusRoute, [](const FakeHostedService::Request&) {
        auto reply = FakeHostedService::Reply::json(200, R"({"ready":true})");
        reply.held = true;
        return reply;
    });
    auto hosted = make();
    QSignalSpy changes(hosted.get(), &HostedService::stateChanged);

    CancellationSource already;
    already.cancel();
    auto skipped = probe(hosted->refresh(already.token()));
    ASSERT_TRUE(skipped->done);

    auto older = probe(hosted->refresh());
    CancellationSource newerSource;
    auto newer = probe(hosted->refresh(newerSource.token()));
    ASSERT_TRUE(pumpUntil([&] { return service.heldCount() == 2; }));
    newerSource.cancel();
    ASSERT_TRUE(pumpUntil([&] { return newer->done; }));
    EXPECT_FALSE(newer->error);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(hosted->state(), HostedServiceState::checking());

    service.releaseHeld();
    ASSERT_TRUE(pumpUntil([&] { return older->done; }));
    EXPECT_EQ(hosted->state(), HostedServiceState::ready());
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(HostedServiceTest, TimesOutAfterEightSecondsOnItsClock)
{
    service.route(statusRoute, [](const FakeHostedService::Request&) {
        auto reply = FakeHostedService::Reply::json(200, R"({"ready":true})");
        reply.held = true;
        return reply;
    });
    auto hosted = make();
    auto refresh = probe(hosted->refresh());
    ASSERT_TRUE(pumpUntil([&] { return service.heldCount() == 1; }));
    clock.advance(7900ms);
    ASSERT_TRUE(drainMainQueue());
    EXPECT_FALSE(refresh->done);
    clock.advance(200ms);
    ASSERT_TRUE(pumpUntil([&] { return refresh->done; }));
    EXPECT_EQ(hosted->state(), HostedServiceState::unavailable(HostedService::unreachableMessage()));
}
