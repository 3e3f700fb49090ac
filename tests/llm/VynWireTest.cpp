#include "llm/VynClient.h"
#include "llm/VynRewriteCheck.h"

#include "support/TextTestPrinters.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace std::chrono_literals;

namespace {

const QString key = QStringLiteral("vyn-sk-ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");

VynQuestions oneNoul()
{
    return {{QStringLiteral("q"),
             VynQuestion::noul(QStringLiteral("Is it?"), QJsonValue(QStringLiteral("yes")),
                               QJsonValue(QStringLiteral("no")))}};
}

VynClient client()
{
    return VynClient(key, QStringLiteral("https://vyn.example.com"));
}

QString reasonOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const VynError& error) {
        return error.userText();
    }
    return QStringLiteral("no error");
}

}

TEST(VynWireTest, RequestIsSortedCompactJsonWithTheHeadersAndBackstopTimeout)
{
    const QJsonObject state{{QStringLiteral("zeta"), 1}, {QStringLiteral("alpha"), QStringLiteral("a/b")}};
    VynQuestions questions = oneNoul();
    questions.insert(QStringLiteral("bare"), VynQuestion::noul(QStringLiteral("x")));
    const HttpRequest request = client().makeRequest(state, questions, 1200ms);
    EXPECT_EQ(request.url.toString(), QStringLiteral("https://vyn.example.com/v1/systemone"));
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.header("Authorization"), "Bearer " + key.toUtf8());
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_EQ(request.header("Accept"), "application/json");
    EXPECT_DOUBLE_EQ(request.timeout.count(), 2.2);
    EXPECT_EQ(request.body,
              R"({"model":"vyn-latest","questions":{"bare":{"instructions":"x","type":"noul"},)"
              R"("q":{"criteria":{"false":"no","true":"yes"},"instructions":"Is it?","type":"noul"}},)"
              R"("state":{"alpha":"a\/b","zeta":1}})");
    EXPECT_DOUBLE_EQ(client().makeRequest(state, questions, 500ms).timeout.count(), 2.0);
}

TEST(VynWireTest, QuestionBuildersGiveTheirWireForms)
{
    const auto choice = VynQuestion::choice(
        QStringLiteral("pick"),
        {{QStringLiteral("a"), QStringLiteral("first")}, {QStringLiteral("b"), QJsonValue::Null}});
    EXPECT_EQ(choice.json().value(QStringLiteral("type")).toString(), QStringLiteral("choice"));
    EXPECT_TRUE(choice.json().value(QStringLiteral("criteria")).toObject().value(QStringLiteral("b")).isNull());
    const auto score = VynQuestion::score(QStringLiteral("rate"), QJsonArray{1, 2, 3});
    EXPECT_EQ(score.json().value(QStringLiteral("criteria")).toArray().size(), 3);
    const auto onlyYes = VynQuestion::noul(QStringLiteral("x"), QJsonValue(true));
    EXPECT_EQ(onlyYes.criteria->toObject().keys(), QStringList{QStringLiteral("true")});
    EXPECT_EQ(VynQuestion::kindFromRaw(QStringLiteral("score")), VynQuestion::Kind::score);
    EXPECT_FALSE(VynQuestion::kindFromRaw(QStringLiteral("Noul")));
}

TEST(VynWireTest, BodySizeCapAllowsTheLimitAndRefusesOneByteMore)
{
    // Everything except the filler text, so the filler can be sized exactly.
    const QByteArray empty
        = VynClient::encodeBody(QJsonObject{{QStringLiteral("t"), QString()}}, VynClient::modelAlias, oneNoul());
    const qsizetype room = VynClient::maxBodyBytes - empty.size();
    const QJsonObject atLimit{{QStringLiteral("t"), QString(room, QLatin1Char('x'))}};
    EXPECT_EQ(client().makeRequest(atLimit, oneNoul(), 1200ms).body.size(), VynClient::maxBodyBytes);
    const QJsonObject over{{QStringLiteral("t"), QString(room + 1, QLatin1Char('x'))}};
    EXPECT_EQ(reasonOf([&] { client().makeRequest(over, oneNoul(), 1200ms); }),
              QStringLiteral("The text is too long for one Vyn request"));
}

TEST(VynWireTest, StateThatJsonCannotCarryIsRefusedBeforeSending)
{
    const QJsonObject bad{{QStringLiteral("n"), std::numeric_limits<double>::infinity()}};
    EXPECT_EQ(reasonOf([&] { client().makeRequest(bad, oneNoul(), 1200ms); }),
              QStringLiteral("Unexpected Vyn response: the request could not be encoded"));
    EXPECT_EQ(reasonOf([&] { client().makeRequest(QJsonArray{std::nan("")}, oneNoul(), 1200ms); }),
              QStringLiteral("Unexpected Vyn response: the request could not be encoded"));
    // An address the builder refuses fails with the builder's error.
    EXPECT_ANY_THROW(VynClient(key, QStringLiteral("ftp://nowhere")).makeRequest(QJsonObject(), oneNoul(), 1s));
}

TEST(VynWireTest, ModelsRequestIsOneAuthenticatedGet)
{
    const HttpRequest request
        = VynClient::modelsRequest(QStringLiteral(" key-1\n"), QStringLiteral("https://vyn.example.com"));
    EXPECT_EQ(request.url.toString(), QStringLiteral("https://vyn.example.com/v1/models"));
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.headers.size(), 1);
    EXPECT_EQ(request.header("Authorization"), "Bearer key-1");
    EXPECT_DOUBLE_EQ(request.timeout.count(), 12.0);
}

TEST(VynWireTest, NoulValuesAreReadStrictly)
{
    struct Case {
        const char* answer;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {R"({"noul":0})", 0.0},
        {R"({"noul":1})", 1.0},
        {R"({"noul":1.0000005})", 1.0},
        {R"({"noul":-0.0000005})", 0.0},
        {R"({"type":"noul","noul":0.25})", 0.25},
        {R"({"noul":1.01})", std::nullopt},
        {R"({"noul":-0.01})", std::nullopt},
        {R"({"noul":"0.5"})", std::nullopt},
        {R"({"noul":null})", std::nullopt},
        {R"({"noul":true})", std::nullopt},
        {R"({"noul":[0.5]})", std::nullopt},
        {R"(0.5)", std::nullopt},
        {R"({"type":"choice","noul":0.5})", std::nullopt},
        {R"({"type":7,"noul":0.5})", 0.5},
    };
    for (const auto& c : cases) {
        const QByteArray body = QByteArray(R"({"answers":{"q":)") + c.answer + "}}";
        const VynResponse response = VynClient::parse(body, oneNoul());
        EXPECT_EQ(response.noul(QStringLiteral("q")), c.expected) << c.answer;
        EXPECT_EQ(response.unanswered.isEmpty(), c.expected.has_value()) << c.answer;
    }
}

TEST(VynWireTest, ReplyReadsChoiceScoreUsageAndModel)
{
    VynQuestions questions{
        {QStringLiteral("c"), VynQuestion::choice(QStringLiteral("x"), {})},
        {QStringLiteral("s"), VynQuestion::score(QStringLiteral("x"), {})},
        {QStringLiteral("a"), VynQuestion::noul(QStringLiteral("x"))},
    };
    const QByteArray body = R"({"model":")" + QByteArray(50, 'm') + R"(","usage":{"input_tokens":412.9},"answers":{
        "c":{"type":"choice","choice":"b","probabilities":{"a":0.2,"b":0.8,"bad":"x","over":2},"confidence":0.9},
        "s":{"score":3,"confidence":5},
        "zz":{"noul":0.5}}})";
    const VynResponse response = VynClient::parse(body, questions);
    EXPECT_EQ(response.model, QString(40, QLatin1Char('m')));
    EXPECT_EQ(response.inputTokens, 412);
    EXPECT_EQ(response.unanswered, QStringList{QStringLiteral("a")});
    const VynAnswer choice{
        VynAnswer::Choice{QStringLiteral("b"), {{QStringLiteral("a"), 0.2}, {QStringLiteral("b"), 0.8}}, 0.9}};
    EXPECT_EQ(response.answers.value(QStringLiteral("c")), choice);
    const VynAnswer score{VynAnswer::Score{3, {}, std::nullopt}};
    EXPECT_EQ(response.answers.value(QStringLiteral("s")), score);
    EXPECT_FALSE(response.answers.contains(QStringLiteral("zz")));

    const VynResponse bare = VynClient::parse(R"({"answers":{"a":{"noul":0.5}}})", questions);
    EXPECT_EQ(bare.model, QStringLiteral("unknown-model"));
    EXPECT_FALSE(bare.inputTokens);
    EXPECT_EQ(bare.unanswered, (QStringList{QStringLiteral("c"), QStringLiteral("s")}));
    EXPECT_FALSE(VynClient::parse(R"({"answers":{},"usage":{"input_tokens":1e30}})", questions).inputTokens);
}

TEST(VynWireTest, UnreadableRepliesAreBadResponses)
{
    const std::pair<QByteArray, QString> cases[] = {
        {"{not json", QStringLiteral("not a JSON object")},
        {"[1,2]", QStringLiteral("not a JSON object")},
        {"<html><body>502 Bad Gateway</body></html>", QStringLiteral("not a JSON object")},
        {"{}", QStringLiteral("no answers")},
        {R"({"answers":[]})", QStringLiteral("no answers")},
        {R"({"answers":"none"})", QStringLiteral("no answers")},
    };
    for (const auto& entry : cases) {
        // A lambda takes the member, not a structured binding (clang 14 cannot).
        const QByteArray& body = entry.first;
        EXPECT_EQ(reasonOf([&] { VynClient::parse(body, oneNoul()); }),
                  QStringLiteral("Unexpected Vyn response: ") + entry.second)
            << body.constData();
    }
}

TEST(VynWireTest, StatusesBecomeTheirErrorsWithTextsAndTags)
{
    const QByteArray echo = R"({"detail":[{"loc":["body","questions","same_meaning","criteria"],"msg":"bad","input":")"
        + key.toUtf8() + R"("}]})";
    struct Case {
        int status;
        QByteArray body;
        std::optional<QByteArray> retryAfter;
        QString text;
        QString tag;
    };
    const Case cases[] = {
        {401,
         "",
         {},
         QStringLiteral("Orvalis rejected the Vyn key (HTTP 401). Check that you copied the whole key."),
         QStringLiteral("auth-401")},
        {403,
         "",
         {},
         QStringLiteral("Orvalis rejected the Vyn key (HTTP 403). Check that you copied the whole key."),
         QStringLiteral("auth-403")},
        {422,
         echo,
         {},
         QStringLiteral("Orvalis rejected the request (HTTP 422: body.questions.same_meaning.criteria)"),
         QStringLiteral("http-422")},
        {422,
         R"({"detail":"bad key"})",
         {},
         QStringLiteral("Orvalis rejected the request (HTTP 422)"),
         QStringLiteral("http-422")},
        {429, "", QByteArray(" \t2.5 "), QStringLiteral("Orvalis rate limit reached (HTTP 429), retry after 3 s"),
         QStringLiteral("rate-limited")},
        {529, "", QByteArray("7"), QStringLiteral("Orvalis rate limit reached (HTTP 429), retry after 7 s"),
         QStringLiteral("rate-limited")},
        {429, "", QByteArray("Wed, 21 Oct 2026 07:28:00 GMT"), QStringLiteral("Orvalis rate limit reached (HTTP 429)"),
         QStringLiteral("rate-limited")},
        {529, "", {}, QStringLiteral("Orvalis rate limit reached (HTTP 429)"), QStringLiteral("rate-limited")},
        {429, "", QByteArray("1e300"), QStringLiteral("Orvalis rate limit reached (HTTP 429)"),
         QStringLiteral("rate-limited")},
        {500, "<html>oops</html>", {}, QStringLiteral("Orvalis returned HTTP 500"), QStringLiteral("http-500")},
        {0, "", {}, QStringLiteral("Orvalis returned HTTP 0"), QStringLiteral("http-0")},
    };
    for (const auto& c : cases) {
        const VynError error = VynClient::httpError(c.status, c.body, c.retryAfter);
        EXPECT_EQ(error.userText(), c.text) << c.status;
        EXPECT_EQ(error.tag(), c.tag) << c.status;
        EXPECT_FALSE(error.userText().contains(key));
    }
    EXPECT_EQ(VynClient::httpError(429, "", QByteArray("2.5")), VynError::rateLimited(2.5));
    EXPECT_EQ(VynError::transport(-1009).tag(), QStringLiteral("network--1009"));
    EXPECT_EQ(VynError::transport(-1009).userText(), QStringLiteral("Could not reach Orvalis (network error -1009)"));
}

TEST(VynWireTest, FieldPathsKeepOnlyLocations)
{
    const std::pair<QByteArray, QString> cases[] = {
        {R"({"detail":[{"loc":["body",0,"a b!c",true]},{"loc":[]},{"msg":"x"},{"loc":"body"},{"loc":["x"]},)"
         R"({"loc":["y"]},{"loc":["z"]},{"loc":["w"]}]})",
         QStringLiteral("body.0.abc.?, x, y, z")},
        {R"({"detail":[{"loc":["body"]}, 3]})", QString()},
        {R"({"detail":[{"loc":[")" + QByteArray(60, 'k') + R"("]}]})", QString(40, QLatin1Char('k'))},
        {"not json", QString()},
    };
    for (const auto& [body, paths] : cases)
        EXPECT_EQ(VynClient::fieldPaths(body), paths) << body.constData();
}

TEST(VynWireTest, RedactionRemovesTheKeyAndLongFragmentsOnly)
{
    const QString prefix = key.left(20);
    EXPECT_EQ(
        VynClient::redact(QStringLiteral("key ") + key + QStringLiteral(" and ") + prefix + QStringLiteral("."), key),
        QStringLiteral("key [redacted] and [redacted]."));
    EXPECT_EQ(VynClient::redact(QStringLiteral("frag ") + key.mid(8, 7), key), QStringLiteral("frag ") + key.mid(8, 7));
    EXPECT_EQ(VynClient::redact(QStringLiteral("anything"), QString()), QStringLiteral("anything"));
    const VynError echoed = VynError::badResponse(QStringLiteral("saw ") + key);
    EXPECT_EQ(echoed.redacting(key).userText(), QStringLiteral("Unexpected Vyn response: saw [redacted]"));
    EXPECT_EQ(VynError::timedOut().redacting(key), VynError::timedOut());
}
