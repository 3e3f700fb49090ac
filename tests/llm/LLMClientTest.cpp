#include "llm/LLMClient.h"

#include "support/TaskProbe.h"
#include "support/TextTestPrinters.h"

#include <gtest/gtest.h>

namespace {

// A client that provides only the required operations, to check what the
// interface's defaults pass on.
class EchoClient final : public LLMClient {
public:
    QString name() const override { return QStringLiteral("echo"); }
    QCoro::Task<QString> complete(LLMRequest request, LLMCallContext context) const override
    {
        co_return request.system + QLatin1Char('|') + request.user + QLatin1Char('|')
            + QString::number(request.maxTokens) + QLatin1Char('|') + context.labelOrDefault();
    }
};

}

TEST(LLMClientTest, DefaultsPassTheWholeRequestAndContextOn)
{
    EchoClient client;
    EXPECT_FALSE(client.supportsConcurrentRequests());
    LLMRequest request{QStringLiteral("sys"), QStringLiteral("usr"), 64, std::chrono::seconds(5)};
    auto deterministic = probe(client.completeDeterministic(request, LLMCallContext().withLabel(QStringLiteral("d"))));
    auto verifier = probe(client.completeVerifier(request, true));
    ASSERT_TRUE(deterministic->done && verifier->done);
    EXPECT_EQ(*deterministic->value, QStringLiteral("sys|usr|64|d"));
    EXPECT_EQ(*verifier->value, QStringLiteral("sys|usr|64|request"));
}
