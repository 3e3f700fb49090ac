#include "product/LLMError.h"

#include "support/TextTestPrinters.h"

#include <gtest/gtest.h>

TEST(LLMErrorTest, DescribesHTTPFailuresByBodyThenStatus)
{
    const QString plain300 = QString(300, QLatin1Char('x'));
    const struct {
        int status;
        QString body;
        QString text;
    } cases[] = {
        {401, {}, QStringLiteral("The API key was rejected (HTTP 401)")},
        {403, QStringLiteral("nope"), QStringLiteral("The API key was rejected (HTTP 403)")},
        {429, QStringLiteral("{}"), QStringLiteral("Rate limited or out of credits (HTTP 429)")},
        {500, QStringLiteral(R"({"error":{"message":"Model overloaded"}})"), QStringLiteral("Model overloaded")},
        {401, QStringLiteral(R"({"error":{"message":"Bad key sk-1"}})"), QStringLiteral("Bad key sk-1")},
        // An error that is a string, or an empty message, falls back to the status.
        {502, QStringLiteral(R"({"error":"down"})"), QStringLiteral(R"(HTTP 502: {"error":"down"})")},
        {429, QStringLiteral(R"({"error":{"message":""}})"),
         QStringLiteral("Rate limited or out of credits (HTTP 429)")},
        {503, plain300, QStringLiteral("HTTP 503: ") + QString(200, QLatin1Char('x'))},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LLMError::describe(c.status, c.body), c.text) << c.status;
        const auto error = LLMError::http(c.status, c.body);
        EXPECT_EQ(error.userText(), c.text);
        EXPECT_EQ(error.status(), c.status);
        EXPECT_EQ(error.body(), c.body);
    }
}

TEST(LLMErrorTest, EveryKindHasItsUserTextAndCode)
{
    EXPECT_EQ(LLMError::badResponse(QString(250, QLatin1Char('d'))).userText(),
              QStringLiteral("Unexpected response: ") + QString(200, QLatin1Char('d')));
    EXPECT_EQ(LLMError::refused().userText(), QStringLiteral("The model declined the request"));
    EXPECT_EQ(LLMError::outputLimit().userText(),
              QStringLiteral("The model reached its output limit; the complete original transcript was kept"));
    const auto notConfigured = LLMError::notConfigured(QStringLiteral("Add an API key."));
    EXPECT_EQ(notConfigured.userText(), QStringLiteral("Add an API key."));
    EXPECT_EQ(notConfigured.kind(), LLMError::Kind::notConfigured);
    EXPECT_EQ(notConfigured.code(), QStringLiteral("notConfigured"));
    EXPECT_EQ(LLMError::outputLimit().code(), QStringLiteral("outputLimit"));
}
