#include "meeting/relay/MeetingAzureRelayProtocol.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Protocol = MeetingAzureRelayProtocol;
using Kind = Protocol::Failure::Kind;
using Phase = Protocol::Phase;

namespace {

QString json(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QString segment(const QString& id, const QJsonValue& speaker, const QString& text, qint64 start = 0, qint64 end = 10)
{
    return json({{"type"_L1, u"Segment"_s},
                 {"id"_L1, id},
                 {"speakerId"_L1, speaker},
                 {"text"_L1, text},
                 {"startMs"_L1, double(start)},
                 {"endMs"_L1, double(end)}});
}

QString finished(qint64 bytes, const QString& completion = u"natural"_s)
{
    return json({{"type"_L1, u"Finished"_s}, {"acceptedBytes"_L1, double(bytes)}, {"completion"_L1, completion}});
}

const QString ready = u"{\"type\":\"Ready\"}"_s;

std::optional<Kind> failureOf(const std::function<void()>& step)
{
    try {
        step();
    } catch (const Protocol::Failure& failure) {
        return failure.kind();
    }
    return std::nullopt;
}

Protocol streaming(const QString& track = u"mic"_s)
{
    Protocol relay(track);
    relay.receive(ready);
    return relay;
}

}

TEST(MeetingAzureRelayProtocolTest, ReadyStartsStreamingOnceAndOnlyFirst)
{
    Protocol relay(u"mic"_s);
    EXPECT_EQ(relay.receive(ready).kind, Protocol::Event::Kind::ready);
    EXPECT_EQ(relay.phase(), Phase::streaming);
    EXPECT_EQ(failureOf([&] { relay.receive(ready); }), Kind::unexpectedMessage);
    EXPECT_EQ(relay.phase(), Phase::failed);
    // A final phase refuses everything and stays as it is.
    EXPECT_EQ(failureOf([&] { relay.receive(ready); }), Kind::unexpectedMessage);
    EXPECT_EQ(relay.phase(), Phase::failed);
}

TEST(MeetingAzureRelayProtocolTest, MessagesOutOfTheirPhaseFailTheConnection)
{
    struct Case {
        const char* name;
        std::function<void(Protocol&)> before;
        QString message;
    };
    const std::vector<Case> cases = {
        {"segment before ready", [](Protocol&) {}, segment(u"s1"_s, u"1"_s, u"Hi there"_s)},
        {"finished before ready", [](Protocol&) {}, finished(0)},
        {"finished while streaming", [](Protocol& relay) { relay.receive(ready); }, finished(0)},
    };
    for (const auto& c : cases) {
        Protocol relay(u"mic"_s);
        c.before(relay);
        EXPECT_EQ(failureOf([&] { relay.receive(c.message); }), Kind::unexpectedMessage) << c.name;
        EXPECT_EQ(relay.phase(), Phase::failed) << c.name;
    }
}

TEST(MeetingAzureRelayProtocolTest, SegmentsAreStoredWithTheTrackPrefix)
{
    Protocol relay = streaming(u"app"_s);
    const auto event = relay.receive(segment(u"s1"_s, u"2"_s, u"  Hello there  "_s, 5, 900));
    const Protocol::Segment expected{.id = u"app:s1"_s,
                                     .speakerID = u"app:2"_s,
                                     .text = u"  Hello there  "_s,
                                     .startMilliseconds = 5,
                                     .endMilliseconds = 900};
    EXPECT_EQ(event.kind, Protocol::Event::Kind::segment);
    EXPECT_EQ(event.segment, expected);
    relay.receive(segment(u"s2"_s, u"UnKnown"_s, u"No speaker"_s));
    relay.receive(segment(u"s3"_s, QJsonValue::Null, u"Null speaker"_s));
    // Segments still arrive after the finish message went out.
    relay.requestFinish();
    relay.receive(segment(u"s4"_s, u"1"_s, u"Late words"_s));
    ASSERT_EQ(relay.segments().size(), 4u);
    EXPECT_EQ(relay.segments()[1].speakerID, std::nullopt);
    EXPECT_EQ(relay.segments()[2].speakerID, std::nullopt);
    EXPECT_EQ(relay.segments()[3].id, u"app:s4"_s);
    EXPECT_EQ(relay.retainedTextBytes(), 15 + 10 + 12 + 10);
}

TEST(MeetingAzureRelayProtocolTest, SegmentLimitsAndShapes)
{
    const QString id128(128, u'a');
    struct Case {
        const char* name;
        QString message;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"text of 16384 bytes", segment(u"s"_s, u"1"_s, QString(16384, u'x')), true},
        {"text of 16385 bytes", segment(u"s"_s, u"1"_s, QString(16385, u'x')), false},
        {"multi-byte text over the limit", segment(u"s"_s, u"1"_s, QString(5462, QChar(0x20AC))), false},
        {"end at the limit", segment(u"s"_s, u"1"_s, u"words"_s, 0, 3480000), true},
        {"end past the limit", segment(u"s"_s, u"1"_s, u"words"_s, 0, 3480001), false},
        {"start equal to end", segment(u"s"_s, u"1"_s, u"words"_s, 7, 7), true},
        {"negative start", segment(u"s"_s, u"1"_s, u"words"_s, -1, 7), false},
        {"end before start", segment(u"s"_s, u"1"_s, u"words"_s, 8, 7), false},
        {"only white space", segment(u"s"_s, u"1"_s, u" \n\t "_s), false},
        {"id of 128", segment(id128, u"1"_s, u"words"_s), true},
        {"id of 129", segment(id128 + u"a"_s, u"1"_s, u"words"_s), false},
        {"id with a space", segment(u"s 1"_s, u"1"_s, u"words"_s), false},
        {"id with a colon", segment(u"s:1"_s, u"1"_s, u"words"_s), false},
        {"empty speaker", segment(u"s"_s, u""_s, u"words"_s), false},
        {"speaker with a slash", segment(u"s"_s, u"a/b"_s, u"words"_s), false},
        {"no speakerId key", u"{\"type\":\"Segment\",\"id\":\"s\",\"text\":\"hi\",\"startMs\":0,\"endMs\":1}"_s, false},
        {"fractional time",
         u"{\"type\":\"Segment\",\"id\":\"s\",\"speakerId\":null,\"text\":\"hi\",\"startMs\":0.5,\"endMs\":1}"_s,
         false},
        {"time as text",
         u"{\"type\":\"Segment\",\"id\":\"s\",\"speakerId\":null,\"text\":\"hi\",\"startMs\":\"0\",\"endMs\":1}"_s,
         false},
        {"unknown keys ignored",
         u"{\"type\":\"Segment\",\"id\":\"s\",\"speakerId\":null,\"text\":\"hi\",\"startMs\":0,\"endMs\":1,\"x\":[1]}"_s,
         true},
        {"unknown type", u"{\"type\":\"Partial\"}"_s, false},
        {"no type", u"{\"id\":\"s\"}"_s, false},
        {"not JSON", u"Ready"_s, false},
        {"not an object", u"[\"Ready\"]"_s, false},
    };
    for (const auto& c : cases) {
        Protocol relay = streaming();
        const auto failure = failureOf([&] { relay.receive(c.message); });
        if (c.accepted) {
            EXPECT_EQ(failure, std::nullopt) << c.name;
            EXPECT_EQ(relay.segments().size(), 1u) << c.name;
        } else {
            EXPECT_EQ(failure, Kind::malformedMessage) << c.name;
            EXPECT_EQ(relay.phase(), Phase::failed) << c.name;
            EXPECT_TRUE(relay.segments().empty()) << c.name;
        }
    }
}

TEST(MeetingAzureRelayProtocolTest, ARepeatedSegmentIdFailsEvenWithOtherText)
{
    Protocol relay = streaming();
    relay.receive(segment(u"s1"_s, u"1"_s, u"First words"_s));
    EXPECT_EQ(failureOf([&] { relay.receive(segment(u"s1"_s, u"1"_s, u"Other words"_s)); }), Kind::malformedMessage);
    // What was accepted before the failure stays readable.
    ASSERT_EQ(relay.segments().size(), 1u);
    EXPECT_EQ(relay.segments()[0].text, u"First words"_s);
}

TEST(MeetingAzureRelayProtocolTest, MessageSizeIsCheckedBeforeDecoding)
{
    // A Ready padded with an ignored key to exactly the limit, then one byte more.
    const QString head = u"{\"type\":\"Ready\",\"pad\":\""_s;
    const QString tail = u"\"}"_s;
    const QString exact = head + QString(65536 - head.size() - tail.size(), u'p') + tail;
    ASSERT_EQ(exact.toUtf8().size(), 65536);
    Protocol accepted(u"mic"_s);
    EXPECT_EQ(accepted.receive(exact).kind, Protocol::Event::Kind::ready);

    const QString over = head + QString(65537 - head.size() - tail.size(), u'p') + tail;
    Protocol refused(u"mic"_s);
    EXPECT_EQ(failureOf([&] { refused.receive(over); }), Kind::malformedMessage);
    // Multi-byte characters count by their UTF-8 length.
    const QString wide = head + QString(21846, QChar(0x20AC)) + tail;
    Protocol wideRefused(u"mic"_s);
    EXPECT_EQ(failureOf([&] { wideRefused.receive(wide); }), Kind::malformedMessage);
}

TEST(MeetingAzureRelayProtocolTest, RelayErrors)
{
    Protocol relay(u"mic"_s);
    try {
        relay.receive(u"{\"type\":\"Error\",\"code\":\"quota.exceeded\"}"_s);
        FAIL() << "no failure";
    } catch (const Protocol::Failure& failure) {
        EXPECT_EQ(failure.kind(), Kind::remote);
        EXPECT_EQ(failure.remoteCode(), u"quota.exceeded"_s);
        EXPECT_EQ(failure.userText(), u"The speaker transcription service ended with an error."_s);
        EXPECT_FALSE(failure.userText().contains(u"quota"_s));
    }
    EXPECT_EQ(relay.phase(), Phase::failed);

    Protocol empty = streaming();
    EXPECT_EQ(failureOf([&] { empty.receive(u"{\"type\":\"Error\",\"code\":\"\"}"_s); }), Kind::malformedMessage);
}

TEST(MeetingAzureRelayProtocolTest, AudioAccounting)
{
    Protocol waiting(u"mic"_s);
    EXPECT_EQ(failureOf([&] { waiting.recordAudioSent(3200); }), Kind::unexpectedMessage);
    EXPECT_EQ(waiting.phase(), Phase::awaitingReady);

    Protocol relay = streaming();
    for (const qint64 refused : {qint64(0), qint64(3201), qint64(3199), qint64(-2)})
        EXPECT_EQ(failureOf([&] { relay.recordAudioSent(refused); }), Kind::invalidAudio) << refused;
    EXPECT_EQ(relay.sentAudioBytes(), 0);
    relay.recordAudioSent(3200);
    EXPECT_EQ(relay.sentAudioBytes(), 3200);

    // 34,800 frames of 3,200 bytes are exactly the limit; the next is refused.
    Protocol full = streaming();
    for (int i = 0; i < 34800; ++i)
        full.recordAudioSent(3200);
    EXPECT_EQ(full.sentAudioBytes(), Protocol::maximumAudioBytes);
    EXPECT_EQ(failureOf([&] { full.recordAudioSent(2); }), Kind::invalidAudio);
    EXPECT_EQ(full.phase(), Phase::streaming);
}

TEST(MeetingAzureRelayProtocolTest, FinishIsCountedAgainstWhatWasSent)
{
    Protocol early(u"mic"_s);
    EXPECT_EQ(failureOf([&] { early.requestFinish(); }), Kind::unexpectedMessage);
    EXPECT_EQ(early.phase(), Phase::awaitingReady);

    Protocol short_ = streaming();
    short_.recordAudioSent(3200);
    EXPECT_EQ(short_.requestFinish(), u"{\"type\":\"Finish\"}"_s);
    EXPECT_EQ(Protocol::finishMessage.toUtf8().size(), 17);
    EXPECT_EQ(failureOf([&] { short_.requestFinish(); }), Kind::unexpectedMessage);
    EXPECT_EQ(failureOf([&] { short_.receive(finished(3199)); }), Kind::audioReceiptMismatch);
    EXPECT_EQ(short_.phase(), Phase::failed);

    Protocol exact = streaming();
    exact.recordAudioSent(3200);
    exact.recordAudioSent(100);
    exact.requestFinish();
    const auto event = exact.receive(finished(3300, u"explicit"_s));
    EXPECT_EQ(event.kind, Protocol::Event::Kind::finished);
    EXPECT_EQ(event.completion, Protocol::Completion::explicitFinish);
    EXPECT_EQ(exact.phase(), Phase::finished);
    EXPECT_EQ(failureOf([&] { exact.receive(segment(u"s9"_s, u"1"_s, u"After the end"_s)); }), Kind::unexpectedMessage);
    EXPECT_EQ(exact.phase(), Phase::finished);

    Protocol oddCompletion = streaming();
    oddCompletion.requestFinish();
    EXPECT_EQ(failureOf([&] { oddCompletion.receive(finished(0, u"abrupt"_s)); }), Kind::malformedMessage);
}

TEST(MeetingAzureRelayProtocolTest, HandshakeHeadersFromTheTicket)
{
    const QString ticket = u"AbCdEfGhIjKlMnOpQrStUvWxYz0123456789-_abcd"_s + u"e"_s;
    ASSERT_EQ(ticket.size(), 43);
    const auto headers = Protocol::headers(ticket);
    EXPECT_EQ(headers.size(), 2);
    EXPECT_EQ(headers.value(u"Authorization"_s), u"Bearer "_s + ticket);
    EXPECT_EQ(headers.value(u"Sec-WebSocket-Protocol"_s), u"quive-meeting-azure-v1"_s);
    EXPECT_NO_THROW(Protocol::headers(u"a.b~c+d/e="_s));
    for (const QString& refused : {QString(), QString(4097, u'a'), u"two words"_s, u"line\nbreak"_s, u"caf\u00e9"_s})
        EXPECT_EQ(failureOf([&] { Protocol::headers(refused); }), Kind::invalidToken) << refused.left(20).toStdString();
    EXPECT_NO_THROW(Protocol::headers(QString(4096, u'a')));
}
