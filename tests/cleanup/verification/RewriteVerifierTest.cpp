#include "cleanup/prompts/PromptOverrides.h"
#include "cleanup/verification/RewriteVerification.h"
#include "core/async/CancellationSource.h"
#include "core/error/CancellationError.h"
#include "llm/LLMClient.h"
#include "product/LLMError.h"

#include "support/TaskProbe.h"
#include "support/TextTestPrinters.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace RewriteVerification;

namespace {

// Answers every verifier call with a fixed reply (or error) and records
// what it was asked; `whileAnswering` runs before the reply is returned.
class ScriptedVerifier final : public LLMClient {
public:
    explicit ScriptedVerifier(QString reply)
        : m_reply(std::move(reply))
    {
    }
    QString name() const override { return u"scripted"_s; }
    QCoro::Task<QString> complete(LLMRequest, LLMCallContext) const override { co_return QString(); }
    QCoro::Task<QString> completeVerifier(LLMRequest request, bool allowStreaming, LLMCallContext) const override
    {
        requests.append(request);
        streamed.append(allowStreaming);
        if (whileAnswering)
            whileAnswering();
        if (fails)
            throw LLMError::http(500, u"down"_s);
        co_return m_reply;
    }

    mutable QList<LLMRequest> requests;
    mutable QList<bool> streamed;
    std::function<void()> whileAnswering;
    bool fails = false;

private:
    QString m_reply;
};

Verdict verified(const ScriptedVerifier& client, const QString& raw, const QString& rewritten,
                 bool lightFalseStart = false, bool allowStreaming = true, QStringList vocabulary = {})
{
    auto p
        = probe(verify(raw, rewritten, client, std::chrono::seconds(3), vocabulary, lightFalseStart, allowStreaming));
    EXPECT_TRUE(p->done);
    EXPECT_FALSE(p->error);
    return p->value.value_or(Verdict{});
}

TEST(RewriteVerifierTest, LocalVerdictsMakeNoRequest)
{
    ScriptedVerifier client(u"PASS"_s);
    EXPECT_EQ(verified(client, u"we need 12 chairs"_s, u"We need 15 chairs."_s),
              (Verdict{false, std::nullopt, u"basic:numbers"_s}));
    EXPECT_EQ(verified(client, u"um uh"_s, u" \n"_s), (Verdict{true, std::nullopt, u"empty"_s}));
    EXPECT_EQ(verified(client, u"  we ship today"_s, u"we ship today \n"_s),
              (Verdict{true, std::nullopt, u"unchanged"_s}));
    EXPECT_TRUE(client.requests.isEmpty());
}

TEST(RewriteVerifierTest, ReplyBecomesTheVerdict)
{
    struct Row {
        QString reply;
        Verdict verdict;
    };
    const Row rows[] = {
        {u" Pass. \n"_s, {true, u"Pass."_s, u"verifier:pass"_s}},
        {u"FAIL: the number changed. Wait, the number is preserved.\nPASS"_s,
         {true, u"FAIL: the number changed. Wait, the number is preserved.\nPASS"_s, u"verifier:retracted"_s}},
        {u"FAIL: the rewrite drops the negation"_s,
         {false, u"FAIL: the rewrite drops the negation"_s, u"verifier:dropped+negation"_s}},
        {QString(), {false, QString(), u"verifier:unspecified"_s}},
    };
    for (const Row& row : rows) {
        ScriptedVerifier client(row.reply);
        EXPECT_EQ(verified(client, u"we ship the build today"_s, u"We ship today."_s), row.verdict)
            << row.reply.toStdString();
        ASSERT_EQ(client.requests.size(), 1);
        EXPECT_EQ(client.requests[0].maxTokens, 40);
        EXPECT_EQ(client.requests[0].system, systemPrompt());
        EXPECT_EQ(client.requests[0].user,
                  u"{\"original\":\"we ship the build today\",\"rewrite\":\"We ship today.\"}"_s);
        EXPECT_TRUE(client.streamed[0]);
    }
}

TEST(RewriteVerifierTest, LightFalseStartUsesItsPromptAndNeverStreams)
{
    PromptOverrides::verifier() = u"Check it."_s;
    ScriptedVerifier client(u"PASS"_s);
    verified(client, u"we go no we stay"_s, u"We stay."_s, true, true, {u"Vorl"_s});
    ASSERT_EQ(client.requests.size(), 1);
    EXPECT_TRUE(client.requests[0].system.startsWith(u"Check it.\nThis is Light cleanup, not a full rewrite."_s));
    EXPECT_FALSE(client.streamed[0]);
    EXPECT_TRUE(client.requests[0].user.endsWith(u",\"vocabulary\":[\"Vorl\"]}"_s));
    verified(client, u"we go no we stay"_s, u"We stay."_s, false, false);
    EXPECT_EQ(client.requests[1].system, u"Check it."_s);
    EXPECT_FALSE(client.streamed[1]);
}

TEST(RewriteVerifierTest, FailureAndLateCancellationAreThrown)
{
    ScriptedVerifier failing(u"PASS"_s);
    failing.fails = true;
    auto failed = probe(
        verify(u"we ship the build today"_s, u"We ship today."_s, failing, std::chrono::seconds(1), {}, false, true));
    ASSERT_TRUE(failed->done);
    EXPECT_TRUE(failed->failedWith<LLMError>());

    CancellationSource source;
    ScriptedVerifier late(u"PASS"_s);
    late.whileAnswering = [&source] { source.cancel(); };
    LLMCallContext context;
    context.cancellation = source.token();
    auto cancelled = probe(verify(u"we ship the build today"_s, u"We ship today."_s, late, std::chrono::seconds(1), {},
                                  false, true, context));
    ASSERT_TRUE(cancelled->done);
    EXPECT_TRUE(cancelled->failedWith<CancellationError>());

    const ScriptedVerifier passing(u"pass"_s);
    auto accepted = probe(
        accepts(u"we ship the build today"_s, u"We ship today."_s, passing, std::chrono::seconds(1), false, {}));
    ASSERT_TRUE(accepted->done);
    EXPECT_EQ(accepted->value, true);
}

}
