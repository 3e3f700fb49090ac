#include "net/APIEndpoint.h"
#include "product/LLMError.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
const QString invalidBase
    = QStringLiteral("Enter a valid API base URL, such as https://api.openai.com or https://api.openai.com/v1");

QString build(const QString& base, const QString& path = u"/v1/realtime"_s, bool webSocket = true,
              const QList<APIEndpoint::QueryItem>& query = {{u"intent"_s, QStringLiteral("transcription")}})
{
    return APIEndpoint::url(base, path, webSocket, query).toString(QUrl::FullyEncoded);
}

QString refusal(const QString& base, const QString& path = u"/v1/models"_s)
{
    try {
        APIEndpoint::url(base, path, false, {});
    } catch (const LLMError& error) {
        EXPECT_EQ(error.kind(), LLMError::Kind::notConfigured);
        EXPECT_EQ(error.code(), QStringLiteral("notConfigured"));
        return error.userText();
    }
    return QStringLiteral("(accepted)");
}
}

TEST(APIEndpoint, JoinsBaseAndEndpointPaths)
{
    struct Case {
        const char* base;
        const char* path;
        bool webSocket;
        const char* expected;
    };
    const Case cases[] = {
        {"https://api.example.com", "/v1/realtime", true, "wss://api.example.com/v1/realtime?intent=transcription"},
        {"https://api.example.com/", "/v1/realtime", true, "wss://api.example.com/v1/realtime?intent=transcription"},
        {"https://api.example.com/v1", "/v1/realtime", true, "wss://api.example.com/v1/realtime?intent=transcription"},
        {"https://api.example.com/v1/", "v1/realtime/", true, "wss://api.example.com/v1/realtime?intent=transcription"},
        {"https://api.example.com/proxy/v1", "/v1/realtime", true,
         "wss://api.example.com/proxy/v1/realtime?intent=transcription"},
        {"https://api.example.com/proxy", "/v1/realtime", true,
         "wss://api.example.com/proxy/v1/realtime?intent=transcription"},
        // Only a last segment of exactly "v1" counts as the version folder.
        {"https://api.example.com/V1", "/v1/realtime", true,
         "wss://api.example.com/V1/v1/realtime?intent=transcription"},
        {"https://api.example.com/v1/x", "/v1/realtime", true,
         "wss://api.example.com/v1/x/v1/realtime?intent=transcription"},
        {"  \thttps://api.example.com:8443\n", "/v1/realtime", true,
         "wss://api.example.com:8443/v1/realtime?intent=transcription"},
        {"HTTPS://api.example.com", "/v1/realtime", true, "wss://api.example.com/v1/realtime?intent=transcription"},
        {"http://localhost:8080", "/v1/realtime", true, "ws://localhost:8080/v1/realtime?intent=transcription"},
        {"http://127.0.0.1:9/base", "/v1/realtime", false, "http://127.0.0.1:9/base/v1/realtime?intent=transcription"},
        {"https://api.example.com/v1", "", false, "https://api.example.com/v1/?intent=transcription"},
        {"https://api.example.com", "", false, "https://api.example.com/?intent=transcription"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(build(QString::fromUtf8(c.base), QString::fromUtf8(c.path), c.webSocket),
                  QString::fromUtf8(c.expected))
            << c.base << " + " << c.path;
}

TEST(APIEndpoint, QueryItemsAreOptionalAndEncoded)
{
    EXPECT_EQ(build(u"https://api.example.com/v1"_s, u"v1/models"_s, false, {}),
              QStringLiteral("https://api.example.com/v1/models"));
    EXPECT_EQ(build(u"https://h.example"_s, u"x"_s, false,
                    {{u"model"_s, QStringLiteral("a&b=c+d #e")}, {u"flag"_s, std::nullopt}, {u"empty"_s, QString()}}),
              QStringLiteral("https://h.example/x?model=a%26b%3Dc%2Bd%20%23e&flag&empty="));
}

TEST(APIEndpoint, RefusesUnusableBaseAddresses)
{
    const char* refused[] = {
        "",
        "   ",
        "api.example.com",
        "https://api.example .com",
        "https://api.exa\tmple.com",
        "ftp://api.example.com",
        "wss://api.example.com",
        "ws://localhost",
        "https://",
        "https:///v1",
        "https:api",
        "https://user@api.example.com",
        "https://@api.example.com",
        "https://user:secret@api.example.com",
        "https://:@api.example.com",
        "https://api.example.com?",
        "https://api.example.com/v1?x=1",
        "https://api.example.com#",
        "https://api.example.com/#frag",
        "https://api.example.com:99999",
        // Plain http would send the key in clear: loopback only.
        "http://api.example.com",
        "http://10.0.0.2:8080",
        "http://localhost.example.com",
        "http://192.168.1.1",
        "http://[fe80::1]",
    };
    for (const char* base : refused)
        EXPECT_EQ(refusal(QString::fromUtf8(base)), invalidBase) << base;
}

TEST(APIEndpoint, PlainHttpAcceptedForLoopbackHosts)
{
    for (const char* base : {"http://localhost", "http://LOCALHOST:1234", "http://127.0.0.1", "http://127.8.9.10:80/v1",
                             "http://[::1]:8080"})
        EXPECT_EQ(refusal(QString::fromUtf8(base)), QStringLiteral("(accepted)")) << base;
}

TEST(APIEndpoint, PartsThatCannotFormAURLGiveTheSecondMessage)
{
    EXPECT_EQ(refusal(u"https://api.example.com"_s, u"/a%zz"_s), QStringLiteral("The API base URL is invalid"));
}
