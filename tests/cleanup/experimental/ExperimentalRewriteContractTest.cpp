#include "cleanup/experimental/ExperimentalRewriteContract.h"
#include "cleanup/ScriptedRewriteModel.h"
#include "cleanup/experimental/AnchoredEditRewriteClient.h"
#include "support/TaskProbe.h"

#include <gtest/gtest.h>

using namespace ExperimentalRewriteContract;
using Kind = Failure::Kind;

namespace {

std::optional<Kind> decodeFailure(const QByteArray& reply)
{
    try {
        decode(reply);
    } catch (const Failure& failure) {
        return failure.kind();
    }
    return std::nullopt;
}

std::optional<Kind> applyFailure(const QList<Edit>& edits, const QString& source)
{
    try {
        apply(edits, source);
    } catch (const Failure& failure) {
        return failure.kind();
    }
    return std::nullopt;
}

QByteArray editsDocument(int count)
{
    QByteArray reply = "{\"edits\":[";
    for (int i = 0; i < count; ++i) {
        if (i)
            reply += ',';
        reply += "{\"old\":\"w" + QByteArray::number(i) + "\",\"new\":\"x\"}";
    }
    return reply + "]}";
}

QString request(const QString& transcript)
{
    return QStringLiteral("<transcript>") + transcript
        + QStringLiteral("</transcript>\nReturn only the cleaned transcript.");
}

}

TEST(ExperimentalRewriteContractTest, DecodesWellFormedDocuments)
{
    EXPECT_TRUE(decode(QByteArray("{ \"edits\" : [] }\n")).isEmpty());
    const auto reversed = decode(QByteArray("\t{\"edits\":[{\"new\":\"B\",\"old\":\"a\"}]}\r\n"));
    ASSERT_EQ(reversed.size(), 1);
    EXPECT_EQ(reversed[0], (Edit{QStringLiteral("a"), QStringLiteral("B")}));

    const auto escaped = decode(QByteArray(R"({"edits":[{"old":"say \"hello\"","new":"say \"hello\"\n\u00e9\/"}]})"));
    ASSERT_EQ(escaped.size(), 1);
    EXPECT_EQ(escaped[0].old, QStringLiteral("say \"hello\""));
    EXPECT_EQ(escaped[0].replacement, QStringLiteral("say \"hello\"\n\u00e9/"));
    EXPECT_EQ(decode(editsDocument(64)).size(), 64);
}

TEST(ExperimentalRewriteContractTest, RefusesMalformedAndAdversarialReplies)
{
    const struct {
        const char* name;
        QByteArray reply;
        Kind kind;
    } cases[] = {
        {"empty reply", "", Kind::invalidJSON},
        {"not JSON", "not JSON", Kind::invalidJSON},
        {"markdown fence", "```json\n{\"edits\":[]}\n```", Kind::invalidJSON},
        {"array root", "[]", Kind::invalidJSON},
        {"other top key", "{\"changes\":[]}", Kind::invalidSchema},
        {"second top key", "{\"edits\":[],\"version\":1}", Kind::invalidJSON},
        {"edits not a list", "{\"edits\":{}}", Kind::invalidJSON},
        {"unterminated list", "{\"edits\":[", Kind::invalidJSON},
        {"unterminated string", "{\"edits\":[{\"old\":\"a", Kind::invalidJSON},
        {"escape at the end", "{\"edits\":[{\"old\":\"a\\", Kind::invalidJSON},
        {"raw line feed in string", "{\"edits\":[{\"old\":\"a\nb\",\"new\":\"c\"}]}", Kind::invalidJSON},
        {"bad escape", "{\"edits\":[{\"old\":\"\\q\",\"new\":\"c\"}]}", Kind::invalidJSON},
        {"broken UTF-8", "{\"edits\":[{\"old\":\"\xff\xfe\",\"new\":\"c\"}]}", Kind::invalidJSON},
        {"lone surrogate escape", "{\"edits\":[{\"old\":\"\\ud800\",\"new\":\"c\"}]}", Kind::invalidJSON},
        {"number value", "{\"edits\":[{\"old\":1,\"new\":\"c\"}]}", Kind::invalidJSON},
        {"null value", "{\"edits\":[{\"old\":null,\"new\":\"c\"}]}", Kind::invalidJSON},
        {"missing new", "{\"edits\":[{\"old\":\"a\"}]}", Kind::invalidSchema},
        {"empty edit", "{\"edits\":[{}]}", Kind::invalidSchema},
        {"repeated key", "{\"edits\":[{\"old\":\"a\",\"old\":\"b\",\"new\":\"c\"}]}", Kind::invalidSchema},
        {"extra key", "{\"edits\":[{\"old\":\"a\",\"new\":\"c\",\"at\":\"3\"}]}", Kind::invalidSchema},
        {"trailing comma", "{\"edits\":[{\"old\":\"a\",\"new\":\"c\"},]}", Kind::invalidJSON},
        {"trailing text", "{\"edits\":[]} thanks", Kind::invalidJSON},
        {"two documents", "{\"edits\":[]}{\"edits\":[]}", Kind::invalidJSON},
        {"65 edits", editsDocument(65), Kind::tooManyEdits},
        {"a huge count", editsDocument(10000), Kind::tooManyEdits},
        {"reply over the limit", "{\"edits\":[]}" + QByteArray(maxReplyBytes, ' '), Kind::tooLarge},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodeFailure(c.reply), c.kind) << c.name;
}

TEST(ExperimentalRewriteContractTest, AppliesEditsInAnyOrderAndKeepsTheRestByteForByte)
{
    const QString source = QStringLiteral("um please send the report tomorrow");
    const Edit opening{QStringLiteral("um please"), QStringLiteral("Please")};
    const Edit ending{QStringLiteral("tomorrow"), QStringLiteral("tomorrow.")};
    EXPECT_EQ(apply({opening, ending}, source), QStringLiteral("Please send the report tomorrow."));
    EXPECT_EQ(apply({ending, opening}, source), QStringLiteral("Please send the report tomorrow."));
    EXPECT_EQ(apply({}, source), source);

    const QString mixed = QStringLiteral("café 👍🏽 见面 e\u0301 ok");
    EXPECT_EQ(apply({{QStringLiteral("ok"), QStringLiteral("OK.")}}, mixed),
              QStringLiteral("café 👍🏽 见面 e\u0301 OK."));
}

TEST(ExperimentalRewriteContractTest, RefusesBrokenPatches)
{
    QStringList numbered;
    for (int i = 0; i < 30; ++i)
        numbered.append(QStringLiteral("w%1").arg(i));
    const QString longSource = numbered.join(QLatin1Char(' ')); // 109 characters, no repeated span
    const struct {
        const char* name;
        QList<Edit> edits;
        QString source;
        Kind kind;
    } cases[] = {
        {"blank source", {}, QStringLiteral(" \n\t"), Kind::emptySource},
        {"source over the limit", {}, QString(maxSourceBytes + 1, QLatin1Char('a')), Kind::tooLarge},
        {"empty anchor", {{QString(), QStringLiteral("x")}}, QStringLiteral("go"), Kind::emptyAnchor},
        {"unchanged edit",
         {{QStringLiteral("go"), QStringLiteral("go")}},
         QStringLiteral("go now"),
         Kind::redundantEdit},
        {"repeated anchor",
         {{QStringLiteral("go"), QStringLiteral("Go")}},
         QStringLiteral("go go"),
         Kind::ambiguousAnchor},
        {"overlapping occurrences",
         {{QStringLiteral("aa"), QStringLiteral("b")}},
         QStringLiteral("aaa"),
         Kind::ambiguousAnchor},
        {"anchor not in the source",
         {{QStringLiteral("gone"), QStringLiteral("x")}},
         QStringLiteral("go now"),
         Kind::absentAnchor},
        {"anchor on another edit's result",
         {{QStringLiteral("go"), QStringLiteral("went")}, {QStringLiteral("went now"), QStringLiteral("x")}},
         QStringLiteral("go now"),
         Kind::absentAnchor},
        {"other normalization",
         {{QStringLiteral("cafe\u0301"), QStringLiteral("x")}},
         QStringLiteral("café ok"),
         Kind::absentAnchor},
        {"span cuts an emoji",
         {{QStringLiteral("👍"), QStringLiteral("x")}},
         QStringLiteral("ok 👍🏽"),
         Kind::characterBoundary},
        {"span cuts a letter from its mark",
         {{QStringLiteral("e"), QStringLiteral("E")}},
         QStringLiteral("ok e\u0301"),
         Kind::characterBoundary},
        {"overlapping spans",
         {{QStringLiteral("send the"), QStringLiteral("mail the")},
          {QStringLiteral("the report"), QStringLiteral("it")}},
         QStringLiteral("send the report"),
         Kind::overlap},
        {"anchor longer than 512",
         {{QString(513, QLatin1Char('a')), QStringLiteral("b")}},
         QStringLiteral("a"),
         Kind::tooBroad},
        {"replacement too long",
         {{QStringLiteral("go"), QString(129, QLatin1Char('x'))}},
         QStringLiteral("go now"),
         Kind::tooBroad},
        {"patch covers over 80 %", {{longSource.left(90), QStringLiteral("x")}}, longSource, Kind::tooBroad},
        {"patch empties the text",
         {{QStringLiteral("go now"), QStringLiteral(" ")}},
         QStringLiteral("go now"),
         Kind::emptyOutput},
        {"65 edits", QList<Edit>(65, Edit{QStringLiteral("a"), QStringLiteral("b")}), QStringLiteral("a"),
         Kind::tooManyEdits},
    };
    for (const auto& c : cases)
        EXPECT_EQ(applyFailure(c.edits, c.source), c.kind) << c.name;

    // 128 characters may always be added, even to a one-letter anchor.
    EXPECT_NO_THROW(apply({{QStringLiteral("g"), QString(128, QLatin1Char('x'))}}, QStringLiteral("g o")));
    // Growing the text past twice its size (and 256) is refused as a whole.
    QList<Edit> growth;
    for (const QString& word : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})
        growth.append({word, QString(128, QLatin1Char('x'))});
    EXPECT_EQ(applyFailure(growth, QStringLiteral("a b c")), Kind::tooBroad);
}

TEST(ExperimentalRewriteContractTest, ReadsTheTranscriptOutOfARewriteRequest)
{
    EXPECT_EQ(source(request(QStringLiteral("hello"))), QStringLiteral("hello"));
    EXPECT_EQ(source(QStringLiteral("<continues_sentence/>\n<dictionary>A, B</dictionary>\n")
                     + request(QStringLiteral(" x "))),
              QStringLiteral(" x "));
    EXPECT_EQ(source(request(QStringLiteral("say <transcript> and </transcript>"))),
              QStringLiteral("say <transcript> and </transcript>"));

    const struct {
        const char* name;
        QString user;
        Kind kind;
    } cases[] = {
        {"no instruction line", QStringLiteral("<transcript>x</transcript>"), Kind::requestShape},
        {"unclosed dictionary", QStringLiteral("<dictionary>A") + request(QStringLiteral("x")), Kind::requestShape},
        {"text before the transcript", QStringLiteral("hi ") + request(QStringLiteral("x")), Kind::requestShape},
        {"blank transcript", request(QStringLiteral(" \n ")), Kind::emptySource},
        {"transcript over the limit", request(QString(maxSourceBytes + 1, QLatin1Char('a'))), Kind::tooLarge},
    };
    for (const auto& c : cases) {
        try {
            source(c.user);
            ADD_FAILURE() << c.name;
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.kind(), c.kind) << c.name;
        }
    }
    EXPECT_EQ(Failure(Kind::overlap).description(), QStringLiteral("Experimental rewrite contract: overlap"));
}

TEST(ExperimentalRewriteContractTest, AnchoredClientAppliesTheModelsPatchAndNeverReturnsItsText)
{
    auto model = std::make_shared<ScriptedRewriteModel>([](const LLMRequest& request) {
        return request.user.contains(QStringLiteral("tomorrow"))
            ? QStringLiteral(R"({"edits":[{"old":"um please","new":"Please"},{"old":"tomorrow","new":"tomorrow."}]})")
            : QStringLiteral("not JSON");
    });
    const AnchoredEditRewriteClient client(model);
    EXPECT_EQ(client.name(), QStringLiteral("scripted anchored-edit-experiment"));

    auto patched = probe(
        client.complete({QStringLiteral("SYSTEM"), request(QStringLiteral("um please send the report tomorrow")), 300,
                         std::chrono::seconds(9)}));
    ASSERT_TRUE(patched->done);
    EXPECT_EQ(patched->value, QStringLiteral("Please send the report tomorrow."));
    const LLMRequest sent = model->requests().at(0);
    EXPECT_EQ(sent.system, QStringLiteral("SYSTEM\n\n") + AnchoredEditRewriteClient::instruction());
    EXPECT_TRUE(sent.user.endsWith(QStringLiteral("</transcript>\nReturn only the edits JSON.")));
    EXPECT_EQ(sent.maxTokens, 300);
    EXPECT_EQ(sent.timeout, std::chrono::seconds(9));
    EXPECT_EQ(AnchoredEditRewriteClient::instruction().toUtf8().size(), 1516);

    auto refused = probe(client.complete({QStringLiteral("S"), request(QStringLiteral("other text")), 10, {}}));
    ASSERT_TRUE(refused->done);
    EXPECT_FALSE(refused->value);
    EXPECT_TRUE(refused->failedWith<Failure>());
}
