#include "account/HostedLLMClient.h"
#include "account/HostedAccess.h"
#include "core/store/InMemoryDefaults.h"
#include "core/time/VirtualClock.h"
#include "product/HostedServiceError.h"
#include "product/LLMError.h"

#include "FakeHostedService.h"
#include "support/EventLoopPump.h"
#include "support/TaskProbe.h"

using namespace std::chrono_literals;

namespace {

const QByteArray registrationRoute = "POST /v1/installations";
const QByteArray chatRoute = "POST /v1/chat/completions";

FakeHostedService::Reply chatReply(const QByteArray& content)
{
    return FakeHostedService::Reply::json(
        200, R"({"choices":[{"message":{"role":"assistant","content":")" + content + R"("},"finish_reason":"stop"}]})");
}

LLMRequest request()
{
    return LLMRequest{QStringLiteral("Clean the text."), QStringLiteral("hello world"), 200, 20s};
}

}

class HostedLLMClientTest : public ::testing::Test {
protected:
    FakeHostedService service;
    VirtualClock clock;
    std::shared_ptr<InMemoryDefaults> defaults = std::make_shared<InMemoryDefaults>();
    HostedAccess access{defaults, nullptr, &clock};
    HostedLLMClient client = HostedLLMClient(service.origin(), &access).withClock(clock);

    void SetUp() override
    {
        service.route(registrationRoute, [this](const FakeHostedService::Request&) {
            return FakeHostedService::tokenReply("token-" + QByteArray::number(service.count(registrationRoute)),
                                                 double(clock.wallTime().toSecsSinceEpoch()) + 3600);
        });
    }

    std::shared_ptr<TaskProbe<QString>> completeNow()
    {
        auto call = probe(client.complete(request()));
        EXPECT_TRUE(pumpUntil([&] { return call->done; }));
        return call;
    }
};

TEST_F(HostedLLMClientTest, SendsTheChatRequestWithTheTokenAndNoPriorityTier)
{
    service.route(chatRoute, chatReply("Hello world."));
    const auto call = completeNow();
    ASSERT_FALSE(call->error);
    EXPECT_EQ(call->value, QStringLiteral("Hello world."));
    EXPECT_EQ(client.name(), QStringLiteral("gpt-6-luna"));
    EXPECT_FALSE(client.supportsConcurrentRequests());
    const auto sent = service.requests(chatRoute).value(0);
    EXPECT_EQ(sent.header("Authorization"), "Bearer token-1");
    EXPECT_EQ(sent.json().value(QStringLiteral("model")).toString(), QStringLiteral("gpt-6-luna"));
    EXPECT_FALSE(sent.json().contains(QStringLiteral("service_tier")));
    EXPECT_TRUE(sent.header("Cookie").isEmpty());

    // The cached token serves the next call: no second registration.
    completeNow();
    EXPECT_EQ(service.count(registrationRoute), 1);
}

TEST_F(HostedLLMClientTest, ARejectedTokenIsForgottenAndTheNextCallRegistersAgain)
{
    service.route(chatRoute, FakeHostedService::Reply::json(401, R"({"error":{"message":"expired"}})"));
    const auto rejected = completeNow();
    ASSERT_TRUE(rejected->failedWith<HostedServiceError>());
    try {
        std::rethrow_exception(rejected->error);
    } catch (const HostedServiceError& error) {
        EXPECT_EQ(error.kind(), HostedServiceError::Kind::unavailable);
        EXPECT_EQ(error.userText(),
                  QStringLiteral("The free connection expired. Please retry your saved recording to reconnect."));
    }
    service.route(chatRoute, chatReply("Fine."));
    const auto next = completeNow();
    EXPECT_EQ(next->value, QStringLiteral("Fine."));
    EXPECT_EQ(service.count(registrationRoute), 2);
    EXPECT_EQ(service.requests(chatRoute).value(1).header("Authorization"), "Bearer token-2");
}

TEST_F(HostedLLMClientTest, OtherFailuresKeepTheTokenAndPassThroughUnchanged)
{
    for (const int status : {429, 500}) {
        service.route(chatRoute, FakeHostedService::Reply::json(status, R"({"error":{"message":"busy"}})"));
        const auto call = completeNow();
        ASSERT_TRUE(call->failedWith<LLMError>()) << status;
        try {
            std::rethrow_exception(call->error);
        } catch (const LLMError& error) {
            EXPECT_EQ(error.kind(), LLMError::Kind::http);
            EXPECT_EQ(error.status(), status);
        }
    }
    EXPECT_EQ(service.count(registrationRoute), 1);

    // A refused registration reaches the caller as the service's error.
    auto forgotten = probe(access.invalidate());
    ASSERT_TRUE(pumpUntil([&] { return forgotten->done; }));
    service.route(registrationRoute, FakeHostedService::Reply::json(503, "{}"));
    const auto refused = completeNow();
    EXPECT_TRUE(refused->failedWith<HostedServiceError>());
}
