#include "llm/KeyVerifier.h"
#include "core/store/InMemoryDefaults.h"
#include "llm/VynError.h"
#include "net/NetworkError.h"
#include "product/LLMError.h"
#include "product/Settings.h"

#include "FakeProvider.h"
#include "LLMTestSupport.h"
#include "support/EventLoopPump.h"
#include "support/TaskProbe.h"
#include "support/TextTestPrinters.h"

using namespace std::chrono_literals;

namespace {

const QString key = QStringLiteral("prov-key-ABCDEFGHIJKLMNOPQRSTUVWX");

class KeyVerifierTest : public LLMTest {
protected:
    FakeProvider provider;
    Settings settings{std::make_shared<InMemoryDefaults>()};

    void SetUp() override
    {
        LLMTest::SetUp();
        settings.setOpenAIBaseURL(provider.baseURL());
        settings.setAnthropicBaseURL(provider.baseURL());
    }
    void TearDown() override
    {
        EXPECT_EQ(provider.violations(), QStringList());
        LLMTest::TearDown();
    }
    KeyVerification verify(const QString& account, const QString& withKey = key)
    {
        KeyVerifier::Addresses addresses{provider.baseURL(), provider.baseURL()};
        auto call = probe(KeyVerifier::verify(account, withKey, settings, nullptr, addresses));
        EXPECT_TRUE(pumpUntil([&] { return call->done; }, 10s));
        EXPECT_FALSE(call->error) << "verify never throws";
        return call->value.value_or(KeyVerification{});
    }
    template <typename E>
    static std::optional<E> failure(const KeyVerification& result)
    {
        try {
            std::rethrow_exception(result.error);
        } catch (const E& error) {
            return error;
        } catch (...) {
        }
        return std::nullopt;
    }
};

}

TEST_F(KeyVerifierTest, EachProviderGetsItsCheapestAuthenticatedRequest)
{
    provider.setFallback([](const FakeProvider::Request&) { return FakeProvider::Response::json(200, "{}"); });
    const QString accepted = QStringLiteral("Key accepted. Use the dictation test to check model access and credits.");
    EXPECT_EQ(verify(QStringLiteral("openai"), QStringLiteral("  ") + key + QStringLiteral("\n\u200b")).text(),
              accepted);
    EXPECT_EQ(verify(QStringLiteral("anthropic")).text(), accepted);
    EXPECT_EQ(verify(QStringLiteral("assemblyai")).text(), accepted);
    EXPECT_EQ(verify(QStringLiteral("orvalis")).text(), QStringLiteral("Key accepted."));
    const auto& sent = provider.requests();
    ASSERT_EQ(sent.size(), 4);
    EXPECT_EQ(sent[0].path, "/v1/models");
    EXPECT_EQ(sent[0].header("Authorization"), "Bearer " + key.toUtf8());
    EXPECT_EQ(sent[1].header("x-api-key"), key.toUtf8());
    EXPECT_EQ(sent[1].header("anthropic-version"), "2023-06-01");
    EXPECT_EQ(sent[2].path, "/v2/transcript?limit=1");
    EXPECT_EQ(sent[2].header("Authorization"), key.toUtf8());
    EXPECT_EQ(sent[3].path, "/v1/models");
    EXPECT_EQ(sent[3].header("Authorization"), "Bearer " + key.toUtf8());
    for (const auto& request : sent)
        EXPECT_EQ(request.method, "GET");
}

TEST_F(KeyVerifierTest, RefusalsBeforeAnyRequest)
{
    EXPECT_EQ(verify(QStringLiteral("openai"), QStringLiteral(" \n\t")).text(), QStringLiteral("No key entered"));
    EXPECT_EQ(verify(QStringLiteral("OpenAI")).text(), QStringLiteral("Unknown provider"));
    EXPECT_EQ(verify(QStringLiteral("openai"), QString(10 * 1024, QChar(0x7))).text(),
              QStringLiteral("No key entered"));
    EXPECT_TRUE(provider.requests().isEmpty());
}

TEST_F(KeyVerifierTest, RejectionsAndFailuresNeverEchoTheKey)
{
    const QByteArray echo = R"({"error":{"message":"Incorrect API key provided: )" + key.toUtf8() + R"("}})";
    for (const char* account : {"openai", "anthropic", "assemblyai", "orvalis"}) {
        for (int status : {401, 403}) {
            provider.reply(FakeProvider::Response::json(status, echo));
            EXPECT_EQ(verify(QString::fromLatin1(account)).text(),
                      QStringLiteral("The key was rejected. Check that you copied the whole key."));
        }
    }
    provider.reply(FakeProvider::Response::json(429, "slow down " + key.toUtf8()));
    const auto limited = verify(QStringLiteral("openai"));
    ASSERT_TRUE(failure<LLMError>(limited));
    EXPECT_EQ(failure<LLMError>(limited)->status(), 429);
    EXPECT_EQ(failure<LLMError>(limited)->body(), QStringLiteral("slow down [redacted]"));

    provider.reply(FakeProvider::Response::with(429, {{"Retry-After", "5"}}, echo));
    const auto vynLimited = verify(QStringLiteral("orvalis"));
    EXPECT_EQ(failure<VynError>(vynLimited), VynError::rateLimited(std::nullopt));
    provider.reply(FakeProvider::Response::json(422, R"({"detail":[{"loc":["header",")" + key.toUtf8() + R"("]}]})"));
    const auto invalid = verify(QStringLiteral("orvalis"));
    EXPECT_EQ(invalid.text(), QStringLiteral("Orvalis rejected the request (HTTP 422: header.[redacted])"));
}

TEST_F(KeyVerifierTest, AnUnreachableProviderIsTheTransportFailure)
{
    QString closed;
    {
        FakeProvider gone;
        closed = gone.baseURL();
    }
    settings.setOpenAIBaseURL(closed);
    const auto result = verify(QStringLiteral("openai"));
    EXPECT_FALSE(result.accepted());
    EXPECT_TRUE(failure<NetworkError>(result));
}
