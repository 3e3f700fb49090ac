#include "product/STTError.h"
#include "product/HostedServiceError.h"
#include "product/WebSocketHandshakeError.h"

#include <gtest/gtest.h>

namespace {

std::exception_ptr ptr(const auto& error)
{
    return std::make_exception_ptr(error);
}

TEST(STTErrorTest, UserTextsOfEveryCase)
{
    EXPECT_EQ(STTError::connection(QStringLiteral("socket closed (1006) ")).userText(),
              QStringLiteral("Connection failed: socket closed (1006) "));
    EXPECT_EQ(STTError::timeout().userText(), QStringLiteral("Transcription timed out"));
    EXPECT_EQ(STTError::noAudio().userText(), QStringLiteral("No audio was captured"));
    EXPECT_EQ(STTError::server(QStringLiteral("OpenAI: boom")).userText(), QStringLiteral("OpenAI: boom"));
    EXPECT_EQ(STTError::notConfigured(QStringLiteral("Add a key")).userText(), QStringLiteral("Add a key"));
    EXPECT_EQ(STTError::incomplete(QStringLiteral("Partly")).userText(), QStringLiteral("Partly"));
    EXPECT_EQ(WebSocketHandshakeError::rejected(401).userText(),
              QStringLiteral("WebSocket connection rejected (HTTP 401)"));
}

TEST(STTErrorTest, RefusalAndReconnectClassification)
{
    struct Case {
        std::exception_ptr error;
        bool refusal;
        bool refusesReconnect;
    };
    const Case cases[] = {
        {ptr(STTError::server(QStringLiteral("Incorrect API Key provided"))), true, true},
        {ptr(STTError::server(QStringLiteral("You have hit your RATE LIMIT"))), false, true},
        {ptr(STTError::server(QStringLiteral("Too many requests"))), false, true},
        {ptr(STTError::server(QStringLiteral("internal server error"))), false, false},
        {ptr(STTError::connection(QStringLiteral("quota"))), false, false},
        {ptr(STTError::timeout()), false, false},
        {ptr(WebSocketHandshakeError::rejected(401)), false, false},
        {ptr(WebSocketHandshakeError::rejected(403)), false, true},
        {ptr(WebSocketHandshakeError::rejected(429)), false, true},
        {ptr(WebSocketHandshakeError::rejected(503)), false, true},
        // A signed-out account must not reconnect, whatever its text says.
        {ptr(HostedServiceError::signInRequired(QStringLiteral("Melde dich bei Talvenora an."))), false, true},
        {ptr(HostedServiceError::signInRequired(HostedServiceError::sessionExpiredMessage())), false, true},
        {ptr(HostedServiceError::unavailable(QStringLiteral("Talvenora transcription disconnected."))), false, false},
        {ptr(HostedServiceError::unavailable(QStringLiteral("Usage limit reached, try again later"))), false, true},
        {ptr(std::runtime_error("unknown")), false, false},
        {nullptr, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(STTError::isProviderRefusal(c.error), c.refusal);
        EXPECT_EQ(STTError::refusesReconnect(c.error), c.refusesReconnect);
    }
    EXPECT_TRUE(STTError::isProviderRefusal(QStringLiteral("Your ACCOUNT is suspended")));
    EXPECT_FALSE(STTError::isProviderRefusal(QStringLiteral("server overloaded")));
}

TEST(STTErrorTest, FailureKindsForLogLines)
{
    const std::pair<std::exception_ptr, QString> cases[] = {
        {ptr(STTError::connection(QStringLiteral("x"))), QStringLiteral("connection error")},
        {ptr(STTError::server(QStringLiteral("x"))), QStringLiteral("server error")},
        {ptr(STTError::timeout()), QStringLiteral("timeout")},
        {ptr(STTError::noAudio()), QStringLiteral("stt noAudio")},
        {ptr(WebSocketHandshakeError::rejected(429)), QStringLiteral("handshake HTTP 429")},
        {ptr(HostedServiceError::signInRequired(QStringLiteral("x"))), QStringLiteral("sign-in required")},
        {ptr(HostedServiceError::unavailable(QStringLiteral("x"))), QStringLiteral("hosted service")},
    };
    for (const auto& [error, kind] : cases)
        EXPECT_EQ(STTError::failureKind(error), kind);
}

TEST(STTErrorTest, RefusalCardTexts)
{
    auto card = [](const std::exception_ptr& error) {
        try {
            std::rethrow_exception(STTError::refusalCardError(error));
        } catch (const STTError& e) {
            return std::make_pair(e.kind(), e.userText());
        }
    };
    EXPECT_EQ(
        card(ptr(WebSocketHandshakeError::rejected(403))),
        std::make_pair(STTError::Kind::incomplete, QStringLiteral("The dictation service refused the connection.")));
    EXPECT_EQ(card(ptr(WebSocketHandshakeError::rejected(429))).second,
              QStringLiteral("The dictation service has reached its usage limit. Try again later."));
    EXPECT_EQ(card(ptr(WebSocketHandshakeError::rejected(503))).second,
              QStringLiteral("The dictation service is temporarily unavailable. Try again later."));
    auto timeout = ptr(STTError::timeout());
    EXPECT_EQ(STTError::refusalCardError(timeout), timeout);
}

}
