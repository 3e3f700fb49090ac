#include "AccountSessionFixture.h"

#include "account/TalvenoraLLMClient.h"

#include "product/LLMError.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;
using Kind = HostedServiceError::Kind;
using Response = FakeAccountService::Response;

namespace {
Response chatAnswer(const QString& text)
{
    const QJsonObject choice{{"index"_L1, 0},
                             {"message"_L1, QJsonObject{{"role"_L1, u"assistant"_s}, {"content"_L1, text}}},
                             {"finish_reason"_L1, u"stop"_s}};
    return Response::json(200, {{"choices"_L1, QJsonArray{choice}}});
}

LLMRequest request()
{
    return LLMRequest{u"Clean this."_s, u"hello world"_s, 64, std::chrono::seconds(20)};
}
}

class TalvenoraLLMClientTest : public AccountSessionFixture {
protected:
    TalvenoraSession session{options()};
    TalvenoraLLMClient client{{&session, transport, service.api()}};
};

TEST_F(TalvenoraLLMClientTest, CompletesOnTheAccountRouteWithTheCurrentToken)
{
    const auto credentials = signedIn();
    service.route("quive/v1/chat/completions", chatAnswer(u"Hello, world."_s));
    auto text = finished(client.complete(request()));
    ASSERT_FALSE(text->error);
    EXPECT_EQ(*text->value, u"Hello, world."_s);
    EXPECT_EQ(client.name(), u"gpt-6-luna"_s);
    EXPECT_FALSE(client.supportsConcurrentRequests());

    const auto sent = service.requestsTo("quive/v1/chat/completions");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.at(0).header("Authorization"), "Bearer " + credentials.jwt.toUtf8());
    EXPECT_EQ(sent.at(0).json().value("model"_L1).toString(), u"gpt-6-luna"_s);
    EXPECT_NE(sent.at(0).json().value("service_tier"_L1).toString(), u"priority"_s);
}

TEST_F(TalvenoraLLMClientTest, ARefusedTokenEndsTheSignInOtherFailuresKeepIt)
{
    const auto credentials = signedIn();
    service.route("quive/v1/chat/completions", Response::json(429, {}));
    auto limited = finished(client.complete(request()));
    ASSERT_TRUE(limited->failedWith<LLMError>());
    EXPECT_EQ(stored(), credentials);

    service.route("quive/v1/chat/completions", Response::json(401, {}));
    auto refused = finished(client.complete(request()));
    expectHostedError(refused->error, Kind::signInRequired, HostedServiceError::sessionExpiredMessage());
    EXPECT_EQ(stored(), std::nullopt);
    EXPECT_EQ(expiredRuns, 1);

    auto signedOut = finished(client.complete(request()));
    expectHostedError(signedOut->error, Kind::signInRequired, HostedServiceError::signInMessage());
}
