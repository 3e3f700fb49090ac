#include "AccountSessionFixture.h"

#include "core/async/CancellationSource.h"
#include "core/error/CancellationError.h"
#include "core/io/ProcessContext.h"
#include "net/NetworkError.h"
#include "product/UITestEnvironment.h"

#include <QJsonArray>
#include <vector>

using namespace Qt::StringLiterals;
using Kind = HostedServiceError::Kind;
using Response = FakeAccountService::Response;

namespace {
const QString temporarilyUnavailable = u"Talvenora is temporarily unavailable. Your recording remains saved."_s;
const QString invalidResponse = u"Talvenora returned an invalid response. Your recording remains saved."_s;
const QString transcriptionUnavailable = u"Talvenora transcription is unavailable. Your recording remains saved."_s;
const QString meetingUnavailable = u"Talvenora meeting speaker labels are unavailable."_s;
const QString ticket = QString(43, u'T');

std::string describe(const std::exception_ptr& error)
{
    if (!error)
        return "no error";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    }
}
}

class TalvenoraSessionTokenTest : public AccountSessionFixture {
protected:
    TalvenoraSession session{options()};
    QString freshToken = AccountTest::jwtExpiringAt(now() + 7200, u"fresh"_s);

    void answerRefreshWithFreshToken()
    {
        service.route("refresh_token",
                      Response::json(200, {{"jwt_token"_L1, freshToken}, {"refresh_token"_L1, u"new"_s}}));
    }
};

TEST_F(TalvenoraSessionTokenTest, ACurrentTokenIsReturnedWithoutAnyRequest)
{
    const auto credentials = signedIn(61);
    auto token = finished(session.token());
    ASSERT_FALSE(token->error);
    EXPECT_EQ(*token->value, credentials.jwt);
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(TalvenoraSessionTokenTest, ABurstSharesOneRefreshThatTheStartersCancellationDoesNotStop)
{
    signedIn(60);
    answerRefreshWithFreshToken();
    service.hold("refresh_token");
    CancellationSource starter;
    auto first = probe(session.token(starter.token()));
    auto second = probe(session.token());
    auto third = probe(session.token());
    ASSERT_TRUE(pumpUntil([&] { return service.waiting() == 1; }));
    starter.cancel();
    ASSERT_TRUE(pumpUntil([&] { return first->done; }));
    EXPECT_TRUE(first->failedWith<CancellationError>());

    service.release("refresh_token");
    ASSERT_TRUE(pumpUntil([&] { return second->done && third->done; }));
    ASSERT_FALSE(second->error);
    ASSERT_FALSE(third->error);
    EXPECT_EQ(*second->value, freshToken);
    EXPECT_EQ(*third->value, freshToken);
    EXPECT_EQ(service.count("refresh_token"), 1);
    const auto request = service.requestsTo("refresh_token").at(0);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.json(), (QJsonObject{{"refresh_token"_L1, u"refresh-1"_s}}));
    EXPECT_TRUE(request.header("Authorization").isEmpty());

    // Stored once, keeping the refresh token; later calls need no request.
    EXPECT_EQ(stored()->jwt, freshToken);
    EXPECT_EQ(stored()->refresh, u"refresh-1"_s);
    EXPECT_EQ(*finished(session.token())->value, freshToken);
    EXPECT_EQ(service.requests().size(), 1);
}

TEST_F(TalvenoraSessionTokenTest, ARefusedRefreshTokenSignsOutAndEveryWaiterHearsIt)
{
    signedIn(-10);
    service.route("refresh_token", Response::json(401, {}));
    service.hold("refresh_token");
    auto first = probe(session.token());
    auto joined = probe(session.token());
    ASSERT_TRUE(pumpUntil([&] { return service.waiting() == 1; }));
    service.release("refresh_token");
    ASSERT_TRUE(pumpUntil([&] { return first->done && joined->done; }));
    expectHostedError(first->error, Kind::signInRequired, HostedServiceError::sessionExpiredMessage());
    expectHostedError(joined->error, Kind::signInRequired, HostedServiceError::sessionExpiredMessage());
    EXPECT_EQ(stored(), std::nullopt);
    EXPECT_EQ(expiredRuns, 1);
}

TEST_F(TalvenoraSessionTokenTest, OtherRefreshFailuresKeepTheSignInForTheNextTry)
{
    struct Case {
        const char* what;
        int status;
        QByteArray body;
        QString text;
    };
    const std::vector<Case> cases{
        {"server error", 500, R"({"jwt_token":"x.y.z"})", temporarilyUnavailable},
        {"empty token", 200, R"({"jwt_token":""})", temporarilyUnavailable},
        {"token not a string", 200, R"({"jwt_token":5})", temporarilyUnavailable},
        {"array body", 200, "[1]", invalidResponse},
        {"not JSON", 200, "<html>", invalidResponse},
        {"empty body", 200, "", invalidResponse},
        {"over a megabyte", 200, "{\"jwt_token\":\"" + QByteArray(1024 * 1024, 'a') + "\"}", invalidResponse},
    };
    const auto credentials = signedIn(0);
    int sent = 0;
    for (const auto& c : cases) {
        service.route("refresh_token", Response{c.status, c.body, {}});
        auto token = finished(session.token());
        expectHostedError(token->error, Kind::unavailable, c.text);
        EXPECT_EQ(service.count("refresh_token"), ++sent) << c.what;
        EXPECT_EQ(stored(), credentials) << c.what;
    }
    // A redirect is never followed: the call fails and the sign-in stays.
    service.route("refresh_token", Response{302, "", {{"Location", "https://elsewhere.example/"}}});
    EXPECT_TRUE(finished(session.token())->error);
    EXPECT_EQ(stored(), credentials);
    EXPECT_EQ(expiredRuns, 0);
}

TEST_F(TalvenoraSessionTokenTest, NothingStoredAsksForASignIn)
{
    auto token = finished(session.token());
    expectHostedError(token->error, Kind::signInRequired, HostedServiceError::signInMessage());
    EXPECT_EQ(expiredRuns, 1);
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(TalvenoraSessionTokenTest, RealtimeCredentialsAreCheckedBeforeUse)
{
    const auto credentials = signedIn();
    const QString longest = u"ek_"_s + QString(4093, u'x');
    struct Case {
        int status;
        QJsonValue token;
        std::optional<QString> accepted;
    };
    const std::vector<Case> cases{
        {200, u"ek_abc"_s, u"ek_abc"_s},  {200, longest, longest}, {200, longest + u"x"_s, std::nullopt},
        {200, u"sk_abc"_s, std::nullopt}, {200, 1, std::nullopt},  {500, u"ek_abc"_s, std::nullopt},
    };
    for (const Case& c : cases) {
        QJsonObject answer;
        answer.insert("token"_L1, c.token);
        service.route("quive/realtime-token", Response::json(c.status, answer));
        auto token = finished(session.realtimeToken());
        if (c.accepted)
            EXPECT_EQ(token->value, c.accepted) << describe(token->error);
        else
            expectHostedError(token->error, Kind::unavailable, transcriptionUnavailable);
    }
    const auto request = service.requestsTo("quive/realtime-token").at(0);
    EXPECT_EQ(request.body, "{}");
    EXPECT_EQ(request.header("Authorization"), "Bearer " + credentials.jwt.toUtf8());

    service.route("quive/realtime-token", Response::json(401, {}));
    auto refused = finished(session.realtimeToken());
    expectHostedError(refused->error, Kind::signInRequired, HostedServiceError::sessionExpiredMessage());
    EXPECT_EQ(stored(), std::nullopt);
    EXPECT_EQ(expiredRuns, 1);
}

TEST_F(TalvenoraSessionTokenTest, ARejectedOlderTokenLeavesTheNewerSignIn)
{
    const auto credentials = signedIn();
    ASSERT_TRUE(finished(session.rejectToken(u"older.token.x"_s))->value);
    EXPECT_EQ(stored(), credentials);
    EXPECT_EQ(expiredRuns, 0);
    ASSERT_TRUE(finished(session.rejectToken(credentials.jwt))->value);
    EXPECT_EQ(stored(), std::nullopt);
    EXPECT_EQ(expiredRuns, 1);
}

TEST_F(TalvenoraSessionTokenTest, MeetingSpeakerLabelsAreOnlyForTheStoredAccount)
{
    signedIn();
    service.route("quive/meeting-speaker-azure-status", Response::json(200, {{"ready"_L1, true}}));
    EXPECT_FALSE(*finished(session.meetingSpeakerReady(u"eve@example.com"_s))->value);
    EXPECT_FALSE(*finished(session.meetingSpeakerReady(QString()))->value);
    EXPECT_EQ(service.count("quive/meeting-speaker-azure-status"), 0);

    EXPECT_TRUE(*finished(session.meetingSpeakerReady(u"ada@example.com"_s))->value);
    EXPECT_EQ(service.requestsTo("quive/meeting-speaker-azure-status").at(0).method, "GET");
    service.route("quive/meeting-speaker-azure-status", Response::json(200, {{"ready"_L1, u"yes"_s}}));
    EXPECT_FALSE(*finished(session.meetingSpeakerReady(u"ada@example.com"_s))->value);
    service.route("quive/meeting-speaker-azure-status", Response::json(401, {}));
    EXPECT_FALSE(*finished(session.meetingSpeakerReady(u"ada@example.com"_s))->value);
    EXPECT_EQ(stored(), std::nullopt);
}

TEST_F(TalvenoraSessionTokenTest, MeetingRelaySessionsMustPointAtTheRelay)
{
    signedIn();
    const struct {
        QString endpoint;
        QString ticket;
        bool accepted;
    } cases[] = {
        {u"wss://meeting-relay.talvenora.com/v1/meeting"_s, ticket, true},
        {u"wss://meeting-relay.talvenora.com/v1/%6Deeting"_s, ticket, true},
        {u"wss://meeting-relay.dev.talvenora.com/v1/meeting"_s, ticket, false},
        {u"wss://relay.example.com/v1/meeting"_s, ticket, false},
        {u"ws://meeting-relay.talvenora.com/v1/meeting"_s, ticket, false},
        {u"wss://meeting-relay.talvenora.com:443/v1/meeting"_s, ticket, false},
        {u"wss://u@meeting-relay.talvenora.com/v1/meeting"_s, ticket, false},
        {u"wss://meeting-relay.talvenora.com/v1/meeting?x=1"_s, ticket, false},
        {u"wss://meeting-relay.talvenora.com/v1/meeting#f"_s, ticket, false},
        {u"wss://meeting-relay.talvenora.com/v1/meetings"_s, ticket, false},
        {u"wss://meeting-relay.talvenora.com/v1/meeting"_s, QString(42, u'T'), false},
        {u"wss://meeting-relay.talvenora.com/v1/meeting"_s, QString(42, u'T') + u"+"_s, false},
    };
    for (const auto& c : cases) {
        service.route("quive/meeting-speaker-azure-session",
                      Response::json(200, {{"endpoint"_L1, c.endpoint}, {"ticket"_L1, c.ticket}}));
        auto relay = finished(session.meetingSpeakerSession(u"ada@example.com"_s));
        if (c.accepted) {
            ASSERT_FALSE(relay->error) << qPrintable(c.endpoint);
            EXPECT_EQ(relay->value->ticket, c.ticket);
        } else {
            expectHostedError(relay->error, Kind::unavailable, meetingUnavailable);
        }
    }
    auto other = finished(session.meetingSpeakerSession(u"eve@example.com"_s));
    EXPECT_TRUE(other->failedWith<CancellationError>());
}

TEST_F(TalvenoraSessionTokenTest, SignOutEndsTheSignInOnlyWhenTheServiceLetsGo)
{
    ASSERT_TRUE(finished(session.signOut())->value);
    EXPECT_TRUE(service.requests().isEmpty());

    for (const int status : {200, 401}) {
        signedIn();
        service.route("quive/logout", Response::json(status, {}));
        ASSERT_FALSE(finished(session.signOut())->error) << status;
        EXPECT_EQ(stored(), std::nullopt);
        EXPECT_EQ(service.requestsTo("quive/logout").last().json(),
                  (QJsonObject{{"refresh_token"_L1, u"refresh-1"_s}}));
    }
    const auto credentials = signedIn();
    service.route("quive/logout", Response::json(500, {}));
    expectHostedError(finished(session.signOut())->error, Kind::unavailable, u"Could not sign out. Try again."_s);
    EXPECT_EQ(stored(), credentials);
    EXPECT_EQ(expiredRuns, 0);
}

TEST_F(TalvenoraSessionTokenTest, SignOutCancelsARefreshInFlightWhichStoresNothing)
{
    signedIn(0);
    answerRefreshWithFreshToken();
    service.route("quive/logout", Response::json(200, {}));
    service.hold("refresh_token");
    auto token = probe(session.token());
    ASSERT_TRUE(pumpUntil([&] { return service.waiting() == 1; }));
    auto signOut = finished(session.signOut());
    ASSERT_FALSE(signOut->error);
    ASSERT_TRUE(pumpUntil([&] { return token->done; }));
    EXPECT_TRUE(token->failedWith<CancellationError>() || token->failedWith<NetworkError>());
    service.release("refresh_token");
    ASSERT_TRUE(pumpUntil([&] { return service.waiting() == 0; }));
    ASSERT_TRUE(drainMainQueue());
    EXPECT_EQ(stored(), std::nullopt);
}

TEST_F(TalvenoraSessionTokenTest, AUIPreviewSendsNothingUnlessTheSessionIsAFixture)
{
    const QStringList arguments = ProcessContext::arguments();
    const auto environment = ProcessContext::environment();
    ProcessContext::setForTests({u"vorlentic"_s, u"--ui-test"_s}, environment);
    UITestEnvironment::resetForTests();
    signedIn(0);
    answerRefreshWithFreshToken();
    auto refused = finished(session.token());
    expectHostedError(refused->error, Kind::unavailable, u"Service requests are disabled in this UI preview."_s);
    EXPECT_TRUE(service.requests().isEmpty());

    auto fixtureOptions = options();
    fixtureOptions.fixture = true;
    TalvenoraSession fixture(fixtureOptions);
    auto token = finished(fixture.token());
    ProcessContext::setForTests(arguments, environment);
    UITestEnvironment::resetForTests();
    ASSERT_FALSE(token->error);
    EXPECT_EQ(*token->value, freshToken);
}
