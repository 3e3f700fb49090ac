#include "llm/VerifierEventStream.h"
#include "llm/StreamChunk.h"
#include "llm/VerifierStreamError.h"
#include "llm/VerifierStreamingSupport.h"
#include "product/LLMError.h"

#include "LLMTestSupport.h"
#include "support/TextTestPrinters.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

QByteArray chunk(const QByteArray& delta, const QByteArray& finish = "null")
{
    return R"(data: {"choices":[{"index":0,"delta":)" + delta + R"(,"finish_reason":)" + finish + "}]}\n\n";
}

const QByteArray stopChunk = chunk("{}", "\"stop\"");
const QByteArray usageChunk
    = "data: "
      "{\"choices\":[],\"usage\":{\"prompt_tokens\":10,\"completion_tokens\":2},\"service_tier\":\"default\"}\n\n";
const QByteArray doneEvent = "data: [DONE]\n\n";

// What a stream ends in: its text, or the error it throws (fed all at once,
// then byte by byte, which must agree).
QString outcome(const QByteArray& stream, bool bytewise)
{
    VerifierEventStream parser;
    try {
        if (bytewise)
            for (char byte : stream)
                parser.feed(byte);
        else
            parser.feed(stream);
        return QStringLiteral("text:") + parser.finish();
    } catch (const VerifierStreamError& e) {
        return e.code();
    } catch (const LLMError& e) {
        return e.code();
    }
}

}

using VerifierEventStreamTest = LLMTest;

TEST_F(VerifierEventStreamTest, AcceptsExactlyTheShapesOfAPlainAnswer)
{
    const QByteArray ok = stopChunk + usageChunk + doneEvent;
    const struct {
        const char* name;
        QByteArray stream;
        QString outcome;
    } cases[] = {
        {"role and text", chunk(R"({"role":"assistant","content":"Hel"})") + chunk(R"({"content":"lo"})") + ok,
         QStringLiteral("text:Hello")},
        {"payload without space", "data:" + chunk(R"({"content":"a"})").mid(6) + ok, QStringLiteral("text:a")},
        {"two spaces keep one", "data:  \"x\"\n\n" + ok, QStringLiteral("malformed")},
        {"CRLF lines", chunk(R"({"content":"a"})").replace("\n", "\r\n") + ok, QStringLiteral("text:a")},
        {"two data lines joined", "data: {\"choices\":[{\"index\":0,\ndata: \"delta\":{\"content\":\"j\"}}]}\n\n" + ok,
         QStringLiteral("text:j")},
        {"U+2028 inside a payload",
         chunk("{\"content\":\"a\xe2\x80\xa8"
               "b\"}")
             + ok,
         QStringLiteral("text:a\u2028b")},
        {"comments, ids and retry", ": hi\nid: 1\nretry: 5\nevent: message\n" + chunk(R"({"content":"c"})") + ok,
         QStringLiteral("text:c")},
        {"null refusal with content", chunk(R"({"refusal":null,"content":"r"})") + ok, QStringLiteral("text:r")},
        {"bare field name", "data\n\n" + ok, QStringLiteral("malformed")},
        {"unknown field", "foo: bar\n\n" + ok, QStringLiteral("malformed")},
        {"error event", "event: error\ndata: {}\n\n" + ok, QStringLiteral("malformed")},
        {"error object", "data: {\"error\":{},\"choices\":[]}\n\n" + ok, QStringLiteral("malformed")},
        {"tool call even null", chunk(R"({"tool_calls":null})") + ok, QStringLiteral("malformed")},
        {"two choices", "data: {\"choices\":[{\"index\":0,\"delta\":{}},{\"index\":1,\"delta\":{}}]}\n\n" + ok,
         QStringLiteral("malformed")},
        {"index 1", "data: {\"choices\":[{\"index\":1,\"delta\":{}}]}\n\n" + ok, QStringLiteral("malformed")},
        {"not JSON", "data: {\"choices\":\n\n" + ok, QStringLiteral("malformed")},
        {"invalid UTF-8", "data: \"\xff\"\n\n" + ok, QStringLiteral("malformed")},
        {"text after stop", stopChunk + chunk(R"({"content":"late"})") + doneEvent, QStringLiteral("malformed")},
        {"event after done", stopChunk + doneEvent + usageChunk, QStringLiteral("malformed")},
        {"other finish reason", chunk("{}", "\"tool_calls\"") + doneEvent, QStringLiteral("malformed")},
        {"refusal", chunk(R"({"refusal":"no"})") + ok, QStringLiteral("refused")},
        {"content filter", chunk("{}", "\"content_filter\"") + doneEvent, QStringLiteral("refused")},
        {"length", chunk(R"({"content":"a"})", "\"length\"") + doneEvent, QStringLiteral("outputLimit")},
        {"done before stop", chunk(R"({"content":"a"})") + doneEvent, QStringLiteral("incomplete")},
        {"ends without done", chunk(R"({"content":"a"})") + stopChunk, QStringLiteral("incomplete")},
        {"data line that never ends", stopChunk + "data: [DONE]", QStringLiteral("incomplete")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(outcome(c.stream, false), c.outcome) << c.name;
        EXPECT_EQ(outcome(c.stream, true), c.outcome) << c.name << " (byte by byte)";
    }
}

TEST_F(VerifierEventStreamTest, CollectsMetadataAndStopsAtTheEndMarker)
{
    VerifierEventStream parser(true);
    const QByteArray stream = chunk(R"({"content":"ok"})") + stopChunk + usageChunk + doneEvent;
    const QByteArray trailing = "data: whatever follows is never read\n\n";
    EXPECT_EQ(parser.feedUntilDone(stream + trailing), stream.size());
    EXPECT_TRUE(parser.done());
    EXPECT_EQ(parser.finish(), QStringLiteral("ok"));
    EXPECT_EQ(parser.eventCount(), 3);
    EXPECT_EQ(parser.metadata().value(QLatin1String("service_tier")).toString(), QStringLiteral("default"));
    EXPECT_EQ(
        parser.metadata().value(QLatin1String("usage")).toObject().value(QLatin1String("completion_tokens")).toInt(),
        2);
    EXPECT_EQ(parser.raw(), stream);
}

TEST_F(VerifierEventStreamTest, ByteLimitsCutOffEndlessAndOversizedStreams)
{
    // The 262,145th byte is refused, even in the middle of a line.
    VerifierEventStream comments;
    const QByteArray line = ": keep-alive\n";
    QByteArray endless;
    while (endless.size() < VerifierEventStream::maxBytes)
        endless += line;
    comments.feed(QByteArrayView(endless).first(VerifierEventStream::maxBytes));
    try {
        comments.feed('x');
        FAIL() << "byte past the limit accepted";
    } catch (const VerifierStreamError& e) {
        EXPECT_EQ(e.kind(), VerifierStreamError::Kind::oversized);
    }

    // An answer longer than 65,536 UTF-8 bytes fails; one of exactly that size passes.
    const auto answerOf = [](qsizetype bytes) {
        QByteArray stream;
        for (qsizetype sent = 0; sent < bytes; sent += 1024)
            stream += chunk("{\"content\":\"" + QByteArray(std::min<qsizetype>(1024, bytes - sent), 'a') + "\"}");
        return stream + stopChunk + doneEvent;
    };
    EXPECT_EQ(outcome(answerOf(VerifierEventStream::maxContentBytes), false).size(),
              5 + VerifierEventStream::maxContentBytes);
    EXPECT_EQ(outcome(answerOf(VerifierEventStream::maxContentBytes + 1), false), QStringLiteral("oversized"));
}

TEST_F(VerifierEventStreamTest, StreamingSwitchesOffAfterRepeatedProtocolErrorsOrOneRefusal)
{
    LoggedLines log;
    auto& streaming = VerifierStreamingSupport::shared();
    QProcessEnvironment environment;
    EXPECT_FALSE(VerifierStreamingSupport::configuredEnabled(environment));
    environment.insert(QStringLiteral("VRL_VERIFIER_STREAM"), QStringLiteral("1"));
    EXPECT_TRUE(VerifierStreamingSupport::configuredEnabled(environment));
    environment.insert(QStringLiteral("VRL_VERIFIER_STREAM"), QStringLiteral("yes"));
    EXPECT_FALSE(VerifierStreamingSupport::configuredEnabled(environment));

    EXPECT_TRUE(streaming.enabled(true));
    streaming.formatError();
    EXPECT_TRUE(streaming.enabled(true)) << "one protocol error leaves streaming on";
    streaming.formatError();
    streaming.formatError();
    EXPECT_FALSE(streaming.enabled(true)) << "an override cannot lift the switch-off";
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("Verifier streaming disabled: repeated protocol errors")});

    VerifierStreamingSupport::resetForTests();
    streaming.unsupported();
    streaming.unsupported();
    EXPECT_FALSE(streaming.enabled(true));
    EXPECT_EQ(log.lines().last(), QStringLiteral("Verifier streaming disabled: unsupported parameter"));
    EXPECT_EQ(log.lines().size(), 2);
}

TEST_F(VerifierEventStreamTest, QuickChunkReaderAgreesWithTheFullJSONParser)
{
    const auto same = [](const StreamChunk& a, const StreamChunk& b) {
        const auto field = [](const StreamChunk::Field& x, const StreamChunk::Field& y) {
            return x.kind == y.kind && x.text == y.text;
        };
        return a.malformed == b.malformed && a.serviceTier == b.serviceTier && a.usage == b.usage
            && (a.malformed
                || (a.choiceCount == b.choiceCount
                    && (a.choiceCount != 1
                        || (a.choiceShapeOK == b.choiceShapeOK && a.toolCall == b.toolCall
                            && field(a.refusal, b.refusal) && field(a.content, b.content)
                            && field(a.finishReason, b.finishReason)))));
    };
    const QByteArray texts[] = {
        R"({"choices":[{"index":0,"delta":{"content":"plain"},"finish_reason":null}]})",
        R"({"choices":[{"index":0,"delta":{"content":"esc \" \\ \/ \n \t \u00e9 \ud83d\ude00"}}]})",
        "{\"choices\":[{\"index\":0,\"delta\":{\"content\":\"caf\xc3\xa9\"}}]}",
        R"( { "service_tier" : "flex" , "choices" : [ ] } )",
        R"({"choices":[{"index":1,"delta":{}}]})",
        R"({"choices":[{"index":0.0,"delta":{}}]})",
        R"({"choices":[{"index":"0","delta":{}}]})",
        R"({"choices":[{"index":0,"delta":[]}]})",
        R"({"choices":[{"index":0,"delta":{"tool_calls":null,"content":null}}]})",
        R"({"choices":[{"index":0,"delta":{"refusal":false},"finish_reason":7}]})",
        R"({"choices":[{"index":0,"delta":{}},{"index":1,"delta":{}}]})",
        R"({"choices":[1]})",
        R"({"choices":{}})",
        R"({"error":null,"choices":[]})",
        R"({"choices":[],"usage":{"prompt_tokens":3}})",
        R"({"choices":[{"index":0,"delta":{"content":"a","content":"b"}}]})",
        R"({"choices":[{"index":0,"delta":{"content":"\ud83d"}}]})",
        R"({"choices":[{"index":0,"delta":{"content":"tab	raw"}}]})",
        R"({"choices":[{"index":0,"delta":{"x":[1,2,{"y":-1.5e+3,"z":true}]}}]} )",
        R"({"choices":[{"index":0,"delta":{}}]} x)",
        R"([1,2])",
        R"({"choices":[{"index":0,"delta":{"content":"x"}}],})",
    };
    for (const auto& text : texts) {
        QJsonParseError error;
        const auto document = QJsonDocument::fromJson(text, &error);
        const auto full
            = StreamChunk::fromJson(document.object(), error.error == QJsonParseError::NoError && document.isObject());
        if (const auto quick = StreamChunk::scan(text)) {
            EXPECT_TRUE(same(*quick, full)) << text.constData();
        }
    }
    EXPECT_TRUE(StreamChunk::scan(texts[0])) << "the common shape is read quickly";
    EXPECT_TRUE(StreamChunk::scan(texts[1]));
}
