#include "llm/LLMServiceTierMetadata.h"
#include "llm/PriorityTierSupport.h"
#include "llm/SamplingSupport.h"

#include "LLMTestSupport.h"
#include "support/TextTestPrinters.h"

#include <QJsonValue>

using namespace std::chrono_literals;

using RefusalMemoryTest = LLMTest;

TEST_F(RefusalMemoryTest, SamplingMemoryKnowsFamiliesAndRemembersRefusals)
{
    auto& sampling = SamplingSupport::shared();
    EXPECT_FALSE(sampling.accepts(QStringLiteral("claude-sonnet-5-20260101")));
    EXPECT_FALSE(sampling.accepts(QStringLiteral("claude-fable")));
    EXPECT_TRUE(sampling.accepts(QStringLiteral("Claude-sonnet-5"))) << "prefixes are case-sensitive";
    EXPECT_TRUE(sampling.accepts(QStringLiteral("gpt-6-luna")));
    sampling.markRejected(QStringLiteral("gpt-6-luna"));
    EXPECT_FALSE(sampling.accepts(QStringLiteral("gpt-6-luna")));
    sampling.reset();
    EXPECT_TRUE(sampling.accepts(QStringLiteral("gpt-6-luna")));

    const QByteArray mentions = R"({"error":{"message":"temperature is not supported"}})";
    EXPECT_TRUE(SamplingSupport::rejects(QStringLiteral("temperature"), 400, mentions));
    EXPECT_FALSE(SamplingSupport::rejects(QStringLiteral("temperature"), 500, mentions));
    EXPECT_FALSE(SamplingSupport::rejects(QStringLiteral("temperature"), 399, mentions));
    EXPECT_FALSE(SamplingSupport::rejects(QStringLiteral("temperature"), 400, "bad request"));
    EXPECT_FALSE(SamplingSupport::rejects(QStringLiteral("temperature"), 400, "temperature \xff"))
        << "undecodable counts as empty";
}

TEST_F(RefusalMemoryTest, RejectsReadsOnlyA400ThatNamesTheParameter)
{
    const struct {
        int status;
        QByteArray body;
        bool rejects;
    } cases[] = {
        {400, R"({"error":{"param":"service_tier","code":"unsupported_value","message":"x"}})", true},
        {400, R"({"error":{"param":"service_tier","code":"other","message":"Value NOT SUPPORTED here"}})", true},
        {400, R"({"error":{"param":"temperature","code":"other","message":"Value NOT SUPPORTED here"}})", false},
        {400, R"({"error":{"param":"service_tier","code":"other","message":"try again"}})", false},
        {400, R"({"error":{"code":"unsupported_parameter","message":"'service_tier' is not allowed"}})", true},
        {400, R"({"error":{"code":"unsupported_parameter","message":"\"service_tier\" is not allowed"}})", true},
        {400, R"({"error":{"code":"unsupported_parameter","message":"service_tier is not allowed"}})", false},
        {400, R"({"error":{"code":"invalid","message":"'service_tier' is not allowed"}})", false},
        {404, R"({"error":{"param":"service_tier","code":"unsupported_value"}})", false},
        {400, "service_tier unsupported", false},
        {400, R"({"error":"service_tier unsupported"})", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PriorityTierSupport::rejects(QStringLiteral("service_tier"), c.status, c.body), c.rejects)
            << c.body.constData();
}

TEST_F(RefusalMemoryTest, TierMemoLastsThirtyMinutesForTheSameConfigurationOnly)
{
    auto& memo = PriorityTierSupport::shared();
    const QUrl url(QStringLiteral("https://api.example.com/v1/chat/completions"));
    const QString model = QStringLiteral("gpt-6-luna");
    const auto digest = PriorityTierSupport::configuration(url, model, QStringLiteral("key-1"), true);
    EXPECT_EQ(digest.size(), 64);
    EXPECT_FALSE(digest.contains(QStringLiteral("key-1")));
    EXPECT_TRUE(memo.accepts(url, model, digest, 0s));
    memo.markRejected(url, model, digest, 10s);
    EXPECT_FALSE(memo.accepts(url, model, digest, 10s + 1799s));
    EXPECT_TRUE(memo.accepts(url, model, digest, 10s + 1800s)) << "expired exactly at its end";
    EXPECT_TRUE(memo.accepts(url, model, digest, 10s)) << "and the entry is gone";

    // Another key (or address, or setting) yields another digest: the refusal is dropped.
    memo.markRejected(url, model, digest, 0s);
    const auto otherKey = PriorityTierSupport::configuration(url, model, QStringLiteral("key-2"), true);
    EXPECT_NE(otherKey, digest);
    EXPECT_TRUE(memo.accepts(url, model, otherKey, 1s));
    EXPECT_TRUE(memo.accepts(url, model, digest, 1s));

    // Letter case of the host and an explicit :443 reach the same slot.
    memo.markRejected(url, model, digest, 0s);
    const QUrl sameSlot(QStringLiteral("https://API.example.com:443/v1/chat/completions"));
    EXPECT_TRUE(memo.accepts(sameSlot, model,
                             PriorityTierSupport::configuration(sameSlot, model, QStringLiteral("key-1"), true), 1s));
    EXPECT_TRUE(memo.accepts(url, model, digest, 1s)) << "the differing digest dropped the stored refusal";
}

TEST_F(RefusalMemoryTest, TierFieldsNeverEchoUnknownValues)
{
    const LLMServiceTierMetadata metadata{true, true, LLMServiceTierMetadata::Fallback::none};
    EXPECT_EQ(metadata.fields(QJsonValue(QStringLiteral("default"))),
              (QStringList{QStringLiteral("configured_tier=priority"), QStringLiteral("requested_tier=priority"),
                           QStringLiteral("returned_tier=default"), QStringLiteral("tier_fallback=none")}));
    EXPECT_EQ(LLMServiceTierMetadata::returnedTier(QJsonValue(QStringLiteral("priority"))), QStringLiteral("priority"));
    EXPECT_EQ(LLMServiceTierMetadata::returnedTier(QJsonValue(QJsonValue::Null)), QStringLiteral("missing"));
    EXPECT_EQ(LLMServiceTierMetadata::returnedTier(QJsonValue(QJsonValue::Undefined)), QStringLiteral("missing"));
    EXPECT_EQ(LLMServiceTierMetadata::returnedTier(QJsonValue(QStringLiteral("x\npriority"))),
              QStringLiteral("unrecognized"));
    EXPECT_EQ(LLMServiceTierMetadata::returnedTier(QJsonValue(3)), QStringLiteral("unrecognized"));
    EXPECT_EQ(LLMServiceTierMetadata::fallbackFromRaw(QStringLiteral("memoized_400")),
              LLMServiceTierMetadata::Fallback::memoized400);
    EXPECT_FALSE(LLMServiceTierMetadata::fallbackFromRaw(QStringLiteral("memoized400")));
}
