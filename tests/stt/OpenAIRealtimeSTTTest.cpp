#include "RealtimeTestSupport.h"
#include "TestLogFolder.h"
#include "net/FakeWebSocketPeer.h"

#include "stt/OpenAIRealtimeSTT.h"

#include "product/LLMError.h"
#include "product/WebSocketHandshakeError.h"

#include "core/time/VirtualClock.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

const QString apiKey = QStringLiteral("sk-test-0123456789abcdefghij");

QJsonObject event(const QString& type, QJsonObject members = {})
{
    members.insert(QStringLiteral("type"), type);
    return members;
}

// A loopback peer that speaks the realtime transcription protocol and
// checks what the engine sends as strictly as the provider would.
class RealtimePeer {
public:
    RealtimePeer()
    {
        peer.onFrame = [this](const FakeWebSocketPeer::Frame& frame) { received(frame); };
    }

    void received(const FakeWebSocketPeer::Frame& frame)
    {
        if (frame.opcode != 1) {
            violations << QStringLiteral("binary frame");
            return;
        }
        QJsonObject object = frame.json();
        QString type = object.value(QStringLiteral("type")).toString();
        types << type;
        if (type == QLatin1String("session.update")) {
            updates.push_back(object);
            if (answerUpdates)
                peer.sendText(event(QStringLiteral("session.updated")));
        } else if (type == QLatin1String("input_audio_buffer.append")) {
            QByteArray audio = QByteArray::fromBase64(object.value(QStringLiteral("audio")).toString().toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
            if (audio.isEmpty() || audio.size() > 48000 || object.size() != 2)
                violations << QStringLiteral("bad append");
            appends.push_back(audio.size());
            audioBytes += audio.size();
        } else if (type == QLatin1String("input_audio_buffer.commit")) {
            if (object.size() != 1)
                violations << QStringLiteral("bad commit");
            ++commits;
            if (onCommit)
                onCommit(commits);
        } else if (type != QLatin1String("input_audio_buffer.clear")) {
            violations << QStringLiteral("unknown type ") + type;
        }
    }

    QString baseURL() const { return QStringLiteral("http://127.0.0.1:%1").arg(peer.url().port()); }

    FakeWebSocketPeer peer;
    bool answerUpdates = true;
    std::function<void(int)> onCommit;
    std::vector<QJsonObject> updates;
    QStringList types;
    QStringList violations;
    std::vector<qsizetype> appends;
    qsizetype audioBytes = 0;
    int commits = 0;
};

class OpenAIRealtimeSTTTest : public ::testing::Test {
protected:
    std::unique_ptr<OpenAIRealtimeSTT> makeEngine(QString model = QStringLiteral("gpt-live-transcribe"),
                                                  bool softCommits = false, STTConfig config = defaultConfig())
    {
        OpenAIRealtimeSTT::Options options;
        options.clock = &clock;
        options.softCommits = softCommits;
        auto engine = std::make_unique<OpenAIRealtimeSTT>(apiKey, realtime.baseURL(), config, model, options);
        engine->onFinal = [this](const STTResult& r) { outcome.finals.push_back(r); };
        engine->onPartial = [this](const QString& t) { outcome.partials << t; };
        engine->onStableText = [this](const QString& t) { outcome.stables << t; };
        return engine;
    }

    static STTConfig defaultConfig()
    {
        return {{QStringLiteral("en"), QStringLiteral("zh-cn"), QStringLiteral("zh-tw")},
                QStringLiteral("Names: Vorlentic"),
                {QStringLiteral("Quive")},
                LiveDelay::medium,
                ChineseVariant::traditional};
    }

    bool waitReady(OpenAIRealtimeSTT& engine)
    {
        return pumpUntil([&] { return engine.isReady(); });
    }

    // Lets the engine's queue take what the clock or the peer gave it.
    void settle(OpenAIRealtimeSTT& engine)
    {
        (void)engine.phase();
        drainMainQueue();
    }

    void advance(OpenAIRealtimeSTT& engine, std::chrono::milliseconds by)
    {
        settle(engine);
        clock.advance(by);
        settle(engine);
    }

    VirtualClock clock;
    RealtimePeer realtime;
    OutcomeRecorder outcome;
};

TEST_F(OpenAIRealtimeSTTTest, StreamsBufferedAudioAndDeliversTheFinal)
{
    auto engine = makeEngine();
    engine->sendAudio(QByteArray(100000, '\x01')); // before readiness: buffered
    engine->connect();
    ASSERT_TRUE(waitReady(*engine));
    ASSERT_TRUE(pumpUntil([&] { return realtime.audioBytes == 100000; }));
    EXPECT_EQ(realtime.appends, (std::vector<qsizetype>{48000, 48000, 4000}));

    EXPECT_EQ(realtime.peer.requestPath, QByteArray("/v1/realtime?intent=transcription"));
    EXPECT_EQ(realtime.peer.requestHeaders.value("authorization"), QByteArray("Bearer ") + apiKey.toLatin1());

    QJsonObject transcription = realtime.updates
                                    .at(0)[QStringLiteral("session")][QStringLiteral("audio")][QStringLiteral("input")]
                                          [QStringLiteral("transcription")]
                                    .toObject();
    EXPECT_EQ(transcription[QStringLiteral("model")].toString(), QStringLiteral("gpt-live-transcribe"));
    EXPECT_EQ(transcription[QStringLiteral("delay")].toString(), QStringLiteral("medium"));
    EXPECT_EQ(transcription[QStringLiteral("languages")].toArray(),
              QJsonArray({QStringLiteral("en"), QStringLiteral("zh")}));
    EXPECT_EQ(transcription[QStringLiteral("prompt")].toString(), QStringLiteral("Names: Vorlentic"));

    // Later audio leaves in 100 ms appends.
    engine->sendAudio(QByteArray(4799, '\x02'));
    settle(*engine);
    EXPECT_EQ(realtime.appends.size(), 3u);
    engine->sendAudio(QByteArray(1, '\x02'));
    ASSERT_TRUE(pumpUntil([&] { return realtime.appends.size() == 4; }));

    realtime.onCommit = [&](int) {
        realtime.peer.sendText(event(QStringLiteral("conversation.item.input_audio_transcription.delta"),
                                     {{QStringLiteral("delta"), QStringLiteral("Hello there")}}));
        realtime.peer.sendText(event(QStringLiteral("conversation.item.input_audio_transcription.completed"),
                                     {{QStringLiteral("transcript"), QStringLiteral("Hello there.")}}));
    };
    engine->finish();
    ASSERT_TRUE(outcome.waitFinal());
    ASSERT_TRUE(outcome.only().isSuccess());
    EXPECT_EQ(outcome.only().text(), QStringLiteral("Hello there."));
    EXPECT_TRUE(outcome.partials.contains(QStringLiteral("Hello there")));
    EXPECT_EQ(realtime.commits, 1);
    EXPECT_TRUE(pumpUntil([&] { return realtime.peer.closeReceived; }));
    EXPECT_TRUE(realtime.violations.isEmpty()) << realtime.violations.join(QStringLiteral("; ")).toStdString();
    EXPECT_FALSE(engine->isUsable());
}

TEST_F(OpenAIRealtimeSTTTest, SessionUpdateShapes)
{
    STTConfig empty{{}, {}, {}, LiveDelay::xhigh, ChineseVariant::simplified};
    auto transcriptionOf = [](const QJsonObject& update) {
        return update[QStringLiteral("session")][QStringLiteral("audio")][QStringLiteral("input")]
                     [QStringLiteral("transcription")]
                         .toObject();
    };
    EXPECT_EQ(
        transcriptionOf(OpenAIRealtimeSTT::sessionUpdate(empty, QStringLiteral("gpt-live-transcribe"), false)).keys(),
        QStringList({QStringLiteral("delay"), QStringLiteral("model")}));
    EXPECT_EQ(transcriptionOf(OpenAIRealtimeSTT::sessionUpdate(empty, QStringLiteral("gpt-transcribe"), false)).keys(),
              QStringList({QStringLiteral("model")}));

    STTConfig many = defaultConfig();
    many.keywords.clear();
    for (int i = 0; i < 150; ++i)
        many.keywords << QStringLiteral("k%1").arg(i);
    auto full = OpenAIRealtimeSTT::sessionUpdate(many, QStringLiteral("gpt-transcribe"), false);
    EXPECT_EQ(transcriptionOf(full)[QStringLiteral("keywords")].toArray().size(), 100);
    auto input = full[QStringLiteral("session")][QStringLiteral("audio")][QStringLiteral("input")].toObject();
    EXPECT_TRUE(input[QStringLiteral("turn_detection")].isNull());
    EXPECT_TRUE(input.contains(QStringLiteral("turn_detection")));
    EXPECT_EQ(input[QStringLiteral("format")][QStringLiteral("rate")].toInt(), 24000);
    EXPECT_EQ(input[QStringLiteral("noise_reduction")][QStringLiteral("type")].toString(),
              QStringLiteral("near_field"));
    auto minimal = OpenAIRealtimeSTT::sessionUpdate(many, QStringLiteral("gpt-live-transcribe"), true);
    EXPECT_EQ(transcriptionOf(minimal).keys(), QStringList({QStringLiteral("model")}));
}

TEST_F(OpenAIRealtimeSTTTest, FinishWhileConnectingMeetsTheReadyDeadline)
{
    realtime.answerUpdates = false;
    auto engine = makeEngine();
    engine->connect();
    engine->sendAudio(QByteArray(48000, '\x01'));
    ASSERT_TRUE(pumpUntil([&] { return realtime.updates.size() == 1; }));
    engine->finish();
    settle(*engine);
    advance(*engine, 4900ms);
    EXPECT_TRUE(outcome.finals.empty());
    advance(*engine, 100ms);
    ASSERT_TRUE(outcome.waitFinal());
    auto error = errorAs<STTError>(outcome.only().error());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->userText(), QStringLiteral("Connection failed: could not reach the transcription service"));
    settle(*engine);
    EXPECT_EQ(outcome.finals.size(), 1u);
}

TEST_F(OpenAIRealtimeSTTTest, ShortAudioResolvesEmptyWithoutACommit)
{
    auto engine = makeEngine();
    engine->connect();
    ASSERT_TRUE(waitReady(*engine));
    engine->sendAudio(QByteArray(4800, '\x01')); // 0.1 s
    engine->finish();
    ASSERT_TRUE(outcome.waitFinal());
    EXPECT_TRUE(outcome.only().isSuccess());
    EXPECT_EQ(outcome.only().text(), QString());
    EXPECT_EQ(realtime.commits, 0);
}

TEST_F(OpenAIRealtimeSTTTest, FinishDeadlineGivesTimeoutAndNothingLater)
{
    auto engine = makeEngine();
    engine->connect();
    ASSERT_TRUE(waitReady(*engine));
    engine->sendAudio(QByteArray(4 * 48000, '\x01'));
    advance(*engine, 4s); // spoken in real time: no backlog
    engine->finish();
    ASSERT_TRUE(pumpUntil([&] { return realtime.commits == 1; }));
    advance(*engine, 29900ms);
    EXPECT_TRUE(outcome.finals.empty());
    advance(*engine, 200ms);
    ASSERT_TRUE(outcome.waitFinal());
    EXPECT_EQ(userTextOf(outcome.only().error()), QStringLiteral("Transcription timed out"));
    realtime.peer.sendText(event(QStringLiteral("conversation.item.input_audio_transcription.completed"),
                                 {{QStringLiteral("transcript"), QStringLiteral("late")}}));
    settle(*engine); // the engine closed its socket, which calls nothing after that
    EXPECT_EQ(outcome.finals.size(), 1u);
}

TEST_F(OpenAIRealtimeSTTTest, FinishDeadlineGrowsWithAudioAndBacklog)
{
    EXPECT_EQ(OpenAIRealtimeSTT::finishDeadline(4s, 0s), 30s);
    EXPECT_EQ(OpenAIRealtimeSTT::finishDeadline(80s, 0s), 60s);
    EXPECT_EQ(OpenAIRealtimeSTT::finishDeadline(200s, 0s), 120s);
    EXPECT_EQ(OpenAIRealtimeSTT::finishDeadline(200s, 500s), 240s);
}

TEST_F(OpenAIRealtimeSTTTest, RefusedUpgradeWithOwnKey)
{
    struct Case {
        int status;
        QString text;
    };
    const Case cases[] = {
        {401, QStringLiteral("Your OpenAI API key was rejected. Check the key in Settings.")},
        {403,
         QStringLiteral(
             "Your OpenAI API key does not have permission for transcription. Check the key and account in Settings.")},
        {500, QStringLiteral("WebSocket connection rejected (HTTP 500)")},
    };
    for (const auto& c : cases) {
        outcome.finals.clear();
        realtime.peer.handshakeStatus = c.status;
        auto engine = makeEngine();
        engine->connect();
        ASSERT_TRUE(outcome.waitFinal()) << c.status;
        EXPECT_EQ(userTextOf(outcome.only().error()), c.text);
        if (c.status == 500) {
            EXPECT_TRUE(errorAs<WebSocketHandshakeError>(outcome.only().error()));
        }
    }
}

TEST_F(OpenAIRealtimeSTTTest, ServerErrorWhileConnectingRetriesTheMinimalConfigurationOnce)
{
    realtime.answerUpdates = false;
    auto engine = makeEngine();
    engine->connect();
    ASSERT_TRUE(pumpUntil([&] { return realtime.updates.size() == 1; }));
    QJsonObject bad{{QStringLiteral("message"), QStringLiteral("Unknown parameter: keywords")}};
    realtime.peer.sendText(event(QStringLiteral("error"), {{QStringLiteral("error"), bad}}));
    ASSERT_TRUE(pumpUntil([&] { return realtime.updates.size() == 2; }));
    auto transcription = realtime
                             .updates[1][QStringLiteral("session")][QStringLiteral("audio")][QStringLiteral("input")]
                                     [QStringLiteral("transcription")]
                             .toObject();
    EXPECT_EQ(transcription.keys(), QStringList({QStringLiteral("model")}));
    // The fallback is never silent: one line names what the provider will not get.
    EXPECT_TRUE(TestLogFolder::contents().contains("OpenAI realtime: configuration refused; retrying the minimal "
                                                   "configuration without: delay, keywords, languages, prompt"));
    // The provider echoes part of the key: it never reaches the user's text.
    QJsonObject again{{QStringLiteral("message"), QStringLiteral("Still bad for key sk-test-0123456789")}};
    realtime.peer.sendText(event(QStringLiteral("error"), {{QStringLiteral("error"), again}}));
    ASSERT_TRUE(outcome.waitFinal());
    EXPECT_EQ(userTextOf(outcome.only().error()), QStringLiteral("OpenAI: Still bad for key [redacted]"));
    EXPECT_FALSE(TestLogFolder::contents().contains("sk-test-0123456789"));
}

TEST_F(OpenAIRealtimeSTTTest, AccountErrorFailsWithoutRetryAndBadFramesAreIgnored)
{
    realtime.answerUpdates = false;
    auto engine = makeEngine();
    engine->connect();
    ASSERT_TRUE(pumpUntil([&] { return realtime.updates.size() == 1; }));
    realtime.peer.sendText(QStringLiteral("{not json"));
    realtime.peer.sendText(QStringLiteral("[1,2]"));
    realtime.peer.sendText(event(QStringLiteral("rate_limits.updated")));
    realtime.peer.sendBinary("binary where text is expected");
    realtime.peer.sendText(QJsonObject{{QStringLiteral("error"), QStringLiteral("not an object")},
                                       {QStringLiteral("type"), QStringLiteral("session.created")}});
    ASSERT_TRUE(realtime.peer.roundTrip());
    settle(*engine);
    EXPECT_TRUE(outcome.finals.empty());
    EXPECT_TRUE(engine->isUsable());
    QJsonObject credit{{QStringLiteral("message"), QStringLiteral("Insufficient CREDIT on this account")}};
    realtime.peer.sendText(event(QStringLiteral("error"), {{QStringLiteral("error"), credit}}));
    ASSERT_TRUE(outcome.waitFinal());
    EXPECT_EQ(realtime.updates.size(), 1u);
    EXPECT_EQ(userTextOf(outcome.only().error()), QStringLiteral("OpenAI: Insufficient CREDIT on this account"));
}

TEST_F(OpenAIRealtimeSTTTest, PeerClosesBeforeTheOutcome)
{
    struct Case {
        std::function<void(FakeWebSocketPeer&)> close;
        QString text;
    };
    const Case cases[] = {
        {[](FakeWebSocketPeer& p) { p.sendClose(1000); }, QStringLiteral("Connection failed: closed")},
        {[](FakeWebSocketPeer& p) { p.sendClose(1011, "overloaded"); },
         QStringLiteral("Connection failed: socket closed (1011) overloaded")},
    };
    for (const auto& c : cases) {
        outcome.finals.clear();
        auto engine = makeEngine();
        engine->connect();
        ASSERT_TRUE(waitReady(*engine));
        c.close(realtime.peer);
        ASSERT_TRUE(outcome.waitFinal());
        EXPECT_EQ(userTextOf(outcome.only().error()), c.text);
        EXPECT_FALSE(engine->isUsable());
    }
}

TEST_F(OpenAIRealtimeSTTTest, BrokenPeersEndInExactlyOneFailure)
{
    struct Case {
        const char* name;
        std::function<void(RealtimePeer&)> before; // set up before connecting
        std::function<void(RealtimePeer&)> after; // done once the session is ready
    };
    const Case cases[] = {
        {"closes mid-handshake", [](RealtimePeer& r) { r.peer.closeDuringHandshake = true; }, {}},
        {"nine mebibytes", {}, [](RealtimePeer& r) { r.peer.sendText(QString(9 * 1024 * 1024, QLatin1Char('x'))); }},
        {"drops the connection", {}, [](RealtimePeer& r) { r.peer.dropConnection(); }},
        {"item failed",
         {},
         [](RealtimePeer& r) {
             r.peer.sendText(event(QStringLiteral("conversation.item.input_audio_transcription.failed"), {}));
         }},
    };
    for (const auto& c : cases) {
        outcome.finals.clear();
        realtime.peer.closeDuringHandshake = false;
        if (c.before)
            c.before(realtime);
        auto engine = makeEngine();
        engine->connect();
        if (c.after) {
            ASSERT_TRUE(waitReady(*engine)) << c.name;
            c.after(realtime);
        }
        ASSERT_TRUE(outcome.waitFinal(std::chrono::milliseconds(10000))) << c.name;
        EXPECT_FALSE(outcome.only().isSuccess()) << c.name;
        EXPECT_FALSE(userTextOf(outcome.only().error()).isEmpty()) << c.name;
        engine->finish();
        settle(*engine);
        EXPECT_EQ(outcome.finals.size(), 1u) << c.name;
    }
}

TEST_F(OpenAIRealtimeSTTTest, UnusableBaseAddressFailsAtOnceWithoutASocket)
{
    OpenAIRealtimeSTT::Options options;
    options.clock = &clock;
    OpenAIRealtimeSTT engine(apiKey, QStringLiteral("ftp://example.com"), defaultConfig(),
                             QStringLiteral("gpt-transcribe"), options);
    engine.onFinal = [this](const STTResult& r) { outcome.finals.push_back(r); };
    engine.connect();
    ASSERT_TRUE(outcome.waitFinal());
    EXPECT_TRUE(errorAs<LLMError>(outcome.only().error()));
    EXPECT_EQ(realtime.peer.connections(), 0);
}

TEST_F(OpenAIRealtimeSTTTest, CancelWhileReadyClearsClosesAndNeverReports)
{
    auto engine = makeEngine();
    engine->connect();
    ASSERT_TRUE(waitReady(*engine));
    engine->sendAudio(QByteArray(48000, '\x01'));
    engine->cancel();
    ASSERT_TRUE(pumpUntil([&] { return realtime.peer.closeReceived; }));
    EXPECT_EQ(realtime.types.last(), QStringLiteral("input_audio_buffer.clear"));
    engine->finish();
    settle(*engine);
    EXPECT_TRUE(outcome.finals.empty());
}

TEST_F(OpenAIRealtimeSTTTest, SoftCommittedItemsJoinInChainOrder)
{
    auto engine = makeEngine(QStringLiteral("gpt-live-transcribe"), true);
    // Commit marks before readiness: 0 bytes is no mark, a repeat is one mark.
    engine->softCommit();
    engine->sendAudio(QByteArray(9600, '\x01'));
    engine->softCommit();
    engine->softCommit();
    engine->sendAudio(QByteArray(9600, '\x01'));
    engine->connect();
    ASSERT_TRUE(waitReady(*engine));
    ASSERT_TRUE(pumpUntil([&] { return realtime.audioBytes == 19200; }));
    EXPECT_EQ(realtime.types.mid(1, 3),
              QStringList({QStringLiteral("input_audio_buffer.append"), QStringLiteral("input_audio_buffer.commit"),
                           QStringLiteral("input_audio_buffer.append")}));
    engine->softCommit();
    engine->finish();
    ASSERT_TRUE(pumpUntil([&] { return realtime.commits == 3; }));
    auto committed = [&](const char* id, std::optional<const char*> previous) {
        QJsonObject members{{QStringLiteral("item_id"), QLatin1String(id)}};
        members.insert(QStringLiteral("previous_item_id"),
                       previous ? QJsonValue(QLatin1String(*previous)) : QJsonValue(QJsonValue::Null));
        realtime.peer.sendText(event(QStringLiteral("input_audio_buffer.committed"), members));
    };
    auto completed = [&](const char* id, const char* text) {
        realtime.peer.sendText(event(
            QStringLiteral("conversation.item.input_audio_transcription.completed"),
            {{QStringLiteral("item_id"), QLatin1String(id)}, {QStringLiteral("transcript"), QLatin1String(text)}}));
    };
    committed("A", std::nullopt);
    committed("C", "B"); // B unknown yet: C goes to the end
    committed("B", "A"); // B lands right after A
    completed("C", "and milk");
    completed("A", "I went to the store.");
    completed("B", "and bought bread.");
    ASSERT_TRUE(outcome.waitFinal());
    ASSERT_TRUE(outcome.only().isSuccess());
    EXPECT_EQ(outcome.only().text(), QStringLiteral("I went to the store and bought bread and milk"));
    EXPECT_EQ(outcome.stables.first(), QStringLiteral("I went to the store"));
}

TEST_F(OpenAIRealtimeSTTTest, ShortFinalWaitsOutTheGraceThenUsesTheStreamedText)
{
    auto engine = makeEngine(QStringLiteral("gpt-transcribe"));
    engine->connect();
    ASSERT_TRUE(waitReady(*engine));
    engine->sendAudio(QByteArray(48000, '\x01'));
    realtime.onCommit = [&](int) {
        realtime.peer.sendText(event(QStringLiteral("conversation.item.input_audio_transcription.delta"),
                                     {{QStringLiteral("delta"), QStringLiteral("one two three four five six seven")}}));
        realtime.peer.sendText(event(QStringLiteral("conversation.item.input_audio_transcription.completed"),
                                     {{QStringLiteral("transcript"), QStringLiteral("one two")}}));
    };
    engine->finish();
    // The grace joins the finish deadline and the ping timer.
    ASSERT_TRUE(pumpUntil([&] { return clock.pendingTimers() == 3; }));
    advance(*engine, 900ms);
    EXPECT_TRUE(outcome.finals.empty());
    advance(*engine, 100ms);
    ASSERT_TRUE(outcome.waitFinal());
    EXPECT_EQ(outcome.only().text(), QStringLiteral("one two three four five six seven"));
}

TEST_F(OpenAIRealtimeSTTTest, CloseDuringGraceResolvesWithStreamedText)
{
    auto engine = makeEngine(QStringLiteral("gpt-transcribe"));
    engine->connect();
    ASSERT_TRUE(waitReady(*engine));
    engine->sendAudio(QByteArray(48000, '\x01'));
    realtime.onCommit = [&](int) {
        realtime.peer.sendText(event(QStringLiteral("conversation.item.input_audio_transcription.delta"),
                                     {{QStringLiteral("delta"), QStringLiteral("we keep every streamed word here")}}));
        realtime.peer.sendText(event(QStringLiteral("conversation.item.input_audio_transcription.completed"),
                                     {{QStringLiteral("transcript"), QStringLiteral("we keep")}}));
        realtime.peer.sendClose(1011, "gone");
    };
    engine->finish();
    ASSERT_TRUE(outcome.waitFinal());
    ASSERT_TRUE(outcome.only().isSuccess());
    EXPECT_EQ(outcome.only().text(), QStringLiteral("we keep every streamed word here"));
}

TEST_F(OpenAIRealtimeSTTTest, KeepAlivePingsAndIdleHealth)
{
    auto engine = makeEngine();
    engine->connect();
    ASSERT_TRUE(waitReady(*engine));
    advance(*engine, 9900ms);
    EXPECT_EQ(realtime.peer.pingsReceived, 0);
    advance(*engine, 100ms);
    ASSERT_TRUE(pumpUntil([&] { return realtime.peer.pingsReceived == 1; }));
    ASSERT_TRUE(realtime.peer.roundTrip()); // the pong went back before this ping's answer
    settle(*engine);
    EXPECT_EQ(engine->reuseFailureReason(), std::nullopt);

    // After a first pong, an unanswered ping older than 10 s makes it stale.
    realtime.peer.answerPings = false;
    advance(*engine, 10000ms); // second ping goes out, no answer
    ASSERT_TRUE(pumpUntil([&] { return realtime.peer.pingsReceived == 2; }));
    advance(*engine, 9000ms);
    EXPECT_TRUE(engine->isUsable());
    advance(*engine, 1500ms);
    EXPECT_FALSE(engine->isUsable());
    EXPECT_EQ(engine->reuseFailureReason(), QStringLiteral("ping"));
    // Any frame after the ping counts as heard.
    realtime.peer.sendText(event(QStringLiteral("unknown.event")));
    EXPECT_TRUE(pumpUntil([&] { return engine->isUsable(); }));

    bool probed = false;
    realtime.peer.answerPings = true;
    engine->probeIdleConnection([&] { probed = true; });
    EXPECT_TRUE(pumpUntil([&] { return probed; }));
}

TEST_F(OpenAIRealtimeSTTTest, AgeAndSleepEndReuse)
{
    auto engine = makeEngine();
    engine->connect();
    ASSERT_TRUE(waitReady(*engine));
    clock.suspend(5s);
    EXPECT_EQ(engine->reuseFailureReason(), std::nullopt);
    clock.suspend(1s);
    EXPECT_EQ(engine->reuseFailureReason(), QStringLiteral("sleep"));
    EXPECT_FALSE(engine->isUsable());

    auto second = makeEngine();
    bool probed = false;
    second->connect();
    second->probeIdleConnection([&] { probed = true; }); // still connecting: never answered
    ASSERT_TRUE(waitReady(*second));
    advance(*second, 1139s);
    EXPECT_FALSE(second->renewalDue());
    advance(*second, 1s);
    EXPECT_TRUE(second->renewalDue());
    realtime.peer.sendText(event(QStringLiteral("keepalive.noise")));
    ASSERT_TRUE(realtime.peer.roundTrip());
    settle(*second);
    EXPECT_TRUE(second->isUsable());
    advance(*second, 60s);
    EXPECT_EQ(second->reuseFailureReason(), QStringLiteral("age"));
    EXPECT_FALSE(probed);
}

TEST_F(OpenAIRealtimeSTTTest, SilenceAfterCommitIsNoticed)
{
    realtime.peer.answerPings = false; // a pong would count as a sign of life
    auto engine = makeEngine();
    engine->connect();
    ASSERT_TRUE(waitReady(*engine));
    engine->sendAudio(QByteArray(48000, '\x01'));
    engine->finish();
    ASSERT_TRUE(pumpUntil([&] { return realtime.commits == 1; }));
    for (int step = 0; step < 7; ++step)
        advance(*engine, 500ms);
    EXPECT_FALSE(engine->seemsUnresponsiveAfterCommit());
    advance(*engine, 600ms);
    EXPECT_TRUE(engine->seemsUnresponsiveAfterCommit());
    EXPECT_TRUE(pumpUntil([&] { return realtime.peer.pingsReceived >= 2; })); // every 1.5 s while finishing
}

TEST(OpenAIRealtimeSTTRulesTest, FreshnessAndResponsiveness)
{
    using W = OpenAIRealtimeSTT::WallTime;
    auto s = [](double seconds) { return W(qint64(seconds * 1000)); };
    auto awake = [](double seconds) {
        return std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(seconds));
    };
    EXPECT_TRUE(OpenAIRealtimeSTT::isFresh(s(0), awake(0), s(0), std::nullopt, s(1199), awake(1199)));
    EXPECT_FALSE(OpenAIRealtimeSTT::isFresh(s(0), awake(0), s(0), std::nullopt, s(1200), awake(1200)));
    EXPECT_TRUE(OpenAIRealtimeSTT::isFresh(s(0), awake(0), s(0), std::nullopt, s(100), awake(95)));
    EXPECT_FALSE(OpenAIRealtimeSTT::isFresh(s(0), awake(0), s(0), std::nullopt, s(100), awake(94)));
    EXPECT_FALSE(OpenAIRealtimeSTT::isFresh(s(0), awake(0), s(50), s(89), s(100), awake(100)));
    EXPECT_TRUE(OpenAIRealtimeSTT::isFresh(s(0), awake(0), s(90), s(89), s(100), awake(100)));

    EXPECT_TRUE(OpenAIRealtimeSTT::isUnresponsive(s(100), s(100.5), std::nullopt, s(105)));
    EXPECT_FALSE(OpenAIRealtimeSTT::isUnresponsive(s(100), s(101.5), std::nullopt, s(105)));
    EXPECT_FALSE(OpenAIRealtimeSTT::isUnresponsive(s(103), s(50), std::nullopt, s(105)));
}

TEST(OpenAIRealtimeSTTRulesTest, ShortFinals)
{
    struct Case {
        const char* final;
        const char* partial;
        bool isShort;
    };
    const Case cases[] = {
        {"one two three", "one two three four five six seven", true},
        {"hello", "hello world", true},
        {"hello world and more", "hello world", false},
        {"hellp", "hello world", false}, // changed a word: accepted at once
        {"1234567", "1234567890", false}, // exactly 70 %
        {"anything", "   ", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OpenAIRealtimeSTT::isSuspiciouslyShortFinal(QString::fromUtf8(c.final), QString::fromUtf8(c.partial)),
                  c.isShort)
            << c.final;
}

TEST(OpenAIRealtimeSTTRulesTest, EllipsisOmissions)
{
    struct Case {
        const char* final;
        const char* partial;
        bool omission;
    };
    const Case cases[] = {
        {"we should ... the plan", "we should really finish the plan", true},
        {"we should ... the plan", "we should dot dot dot the plan", false},
        {"we should ... the plan", "we should ellipsis the plan", false},
        {"we should ... the plan", "we should say three dots the plan", false}, // a whole spoken phrase skipped
        {"we should ... the plan", "we should say three the plan", true},
        {"we should finish now...", "we should finish now and go home", true},
        {"...we should finish", "so we should finish the plan", false},
        {"we ... plan", "we should finish the plan", false}, // first piece of one word
        {"we should ... it", "we should finish it", false}, // fewer than four words
        {"wait we should ... the plan", "wait we should really finish the plan", false},
        {"我们今天…计划好", "我们今天一定要把计划好", true},
        {"我们今天…计划好", "不对我们今天一定要把计划好", false},
        {"see /tmp/... now then ok", "see /tmp/cache now then ok", false}, // inside a path
        {"we should ... the plan", "we should … finish the plan", false}, // partial has its own ellipsis
        {"it’s fine ... the end", "it's fine until the end", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OpenAIRealtimeSTT::hasEllipsisOmission(QString::fromUtf8(c.final), QString::fromUtf8(c.partial)),
                  c.omission)
            << c.final << " / " << c.partial;
}

TEST(OpenAIRealtimeSTTRulesTest, OmissionTokens)
{
    EXPECT_EQ(OpenAIRealtimeSTT::omissionTokens(QStringLiteral("It\u2019s 'quoted' OK, 中文!")),
              QStringList({QStringLiteral("it's"), QStringLiteral("quoted"), QStringLiteral("ok"), QStringLiteral("中"),
                           QStringLiteral("文")}));
}

}
