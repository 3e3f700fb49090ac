#include "core/error/CancellationError.h"
#include "core/time/VirtualClock.h"
#include "llm/LLMCallContext.h"
#include "llm/VerifierStreamError.h"
#include "net/NetworkError.h"
#include "product/LLMError.h"

#include "LLMTestSupport.h"
#include "support/TextTestPrinters.h"

#include <QJsonDocument>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {
QJsonObject json(const char* text)
{
    return QJsonDocument::fromJson(text).object();
}
}

using LLMCallLogTest = LLMTest;

TEST_F(LLMCallLogTest, CallLinesCarryOnlyKnownMetadata)
{
    const auto labelled = [](const char* label) { return LLMCallContext().withLabel(QString::fromLatin1(label)); };
    const auto openAIBody = json(R"({"service_tier":"priority","usage":{"prompt_tokens":1543,
        "prompt_tokens_details":{"cached_tokens":1280},"completion_tokens":21},
        "choices":[{"message":{"content":"secret answer sk-live"}}]})");
    EXPECT_EQ(labelled("rewrite s1")
                  .line(QStringLiteral("openai"), QStringLiteral("gpt-test"), 200, 812, openAIBody,
                        QStringLiteral("655"), std::nullopt),
              QStringLiteral("LLM call rewrite s1 gpt-test: HTTP 200 812 ms tier=priority prompt_tokens=1543 "
                             "cached_tokens=1280 completion_tokens=21 processing_ms=655"));
    EXPECT_EQ(labelled("x").line(QStringLiteral("anthropic"), QStringLiteral("m"), 200, 1,
                                 json(R"({"usage":{"input_tokens":10,"output_tokens":2}})"), std::nullopt,
                                 std::nullopt),
              QStringLiteral("LLM call x m: HTTP 200 1 ms prompt_tokens=10 completion_tokens=2"));
    EXPECT_EQ(LLMCallContext().line(QStringLiteral("openai"), QStringLiteral("m"), 500, 3,
                                    json(R"({"usage":{"prompt_tokens":"7","completion_tokens":2.5}})"),
                                    QStringLiteral("12 "), std::nullopt),
              QStringLiteral("LLM call request m: HTTP 500 3 ms"))
        << "no label, wrong types and a non-numeric time add nothing";
    const LLMServiceTierMetadata tier{true, false, LLMServiceTierMetadata::Fallback::explicit400};
    EXPECT_EQ(LLMCallContext().line(QStringLiteral("openai"), QStringLiteral("m"), 200, 5,
                                    json(R"({"service_tier":"flex\npriority"})"), QString(), tier),
              QStringLiteral("LLM call request m: HTTP 200 5 ms configured_tier=priority requested_tier=omitted "
                             "returned_tier=unrecognized tier_fallback=explicit_400"));
}

TEST_F(LLMCallLogTest, LogWritesTheLineAndHandsItToTheCapture)
{
    LoggedLines log;
    VirtualClock clock;
    QStringList captured;
    LLMCallContext context;
    context.label = QStringLiteral("verify s2");
    context.metadataCapture = [&](const QString& line) { captured.append(line); };
    const auto started = clock.uptime();
    clock.advance(1500ms + 999us);
    context.log(clock, QStringLiteral("openai"), QStringLiteral("gpt-6-luna"), 200, started,
                json(R"({"service_tier":"flex"})"), std::nullopt, std::nullopt);
    EXPECT_EQ(captured, QStringList{QStringLiteral("LLM call verify s2 gpt-6-luna: HTTP 200 1500 ms tier=flex")});
    EXPECT_EQ(log.lines(), captured);
    LLMCallContext::failure(clock, std::make_exception_ptr(LLMError::http(500, QStringLiteral("boom"))), started);
    EXPECT_EQ(log.lines().last(), QStringLiteral("LLM failure class=http domain=LLMError code=500 elapsed_ms=1500"));
    EXPECT_EQ(captured.size(), 1) << "failures are not captured";
}

TEST_F(LLMCallLogTest, FailureLinesClassifyEveryError)
{
    const struct {
        std::exception_ptr error;
        QString fields;
    } cases[] = {
        {std::make_exception_ptr(LLMError::notConfigured(QStringLiteral("x"))),
         QStringLiteral("class=configuration domain=LLMError code=1")},
        {std::make_exception_ptr(LLMError::http(429, {})), QStringLiteral("class=http domain=LLMError code=429")},
        {std::make_exception_ptr(LLMError::badResponse(QStringLiteral("x"))),
         QStringLiteral("class=protocol domain=LLMError code=2")},
        {std::make_exception_ptr(LLMError::refused()), QStringLiteral("class=refused domain=LLMError code=3")},
        {std::make_exception_ptr(LLMError::outputLimit()), QStringLiteral("class=output-limit domain=LLMError code=4")},
        {std::make_exception_ptr(VerifierStreamError::incomplete()),
         QStringLiteral("class=stream-protocol domain=VerifierStreamError code=1")},
        {std::make_exception_ptr(CancellationError()),
         QStringLiteral("class=cancelled domain=CancellationError code=0")},
        {std::make_exception_ptr(NetworkError(NetworkError::Kind::timedOut)),
         QStringLiteral("class=timeout domain=NSURLErrorDomain code=-1001")},
        {std::make_exception_ptr(NetworkError(NetworkError::Kind::cannotConnectToHost)),
         QStringLiteral("class=transport domain=NSURLErrorDomain code=-1004")},
        {std::make_exception_ptr(std::runtime_error("x")), QStringLiteral("class=other domain=other code=0")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LLMCallContext::failureLine(c.error, 10),
                  QStringLiteral("LLM failure ") + c.fields + QStringLiteral(" elapsed_ms=10"));
    EXPECT_EQ(LLMCallContext::failureLine(std::make_exception_ptr(LLMError::refused()), -40),
              QStringLiteral("LLM failure class=refused domain=LLMError code=3 elapsed_ms=0"));
}
