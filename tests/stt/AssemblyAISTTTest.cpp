#include "RealtimeTestSupport.h"
#include "net/FakeWebSocketPeer.h"

#include "stt/AssemblyAISTT.h"

#include "core/time/VirtualClock.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

const QString apiKey = QStringLiteral("aai-key-0123456789abcdef");

QJsonObject turn(int order, const QString& transcript, bool end)
{
    return {{QStringLiteral("type"), QStringLiteral("Turn")},
            {QStringLiteral("turn_order"), order},
            {QStringLiteral("transcript"), transcript},
            {QStringLiteral("end_of_turn"), end}};
}

QJsonObject typed(const char* type)
{
    return {{QStringLiteral("type"), QLatin1String(type)}};
}

class AssemblyAISTTTest : public ::testing::Test {
public:
    AssemblyAISTTTest()
    {
        peer.onFrame = [this](const FakeWebSocketPeer::Frame& frame) {
            if (frame.opcode == 2) {
                audioFrames.push_back(frame.payload.size());
            } else {
                QString type = frame.json().value(QStringLiteral("type")).toString();
                texts.push_back(frame.json());
                if (type == QLatin1String("Terminate"))
                    ++terminates;
            }
        };
    }

    std::unique_ptr<AssemblyAISTT> makeEngine(STTConfig config
                                              = {{}, {}, {}, LiveDelay::low, ChineseVariant::simplified})
    {
        AssemblyAISTT::Options options;
        options.clock = &clock;
        options.streamingBase = peer.url();
        auto engine = std::make_unique<AssemblyAISTT>(apiKey, config, options);
        engine->onFinal = [this](const STTResult& r) { outcome.finals.push_back(r); };
        engine->onPartial = [this](const QString& t) { outcome.partials << t; };
        return engine;
    }

    void settle(AssemblyAISTT& engine)
    {
        // The engine's queue first, then what it posted to the main queue.
        (void)engine.isReady();
        drainMainQueue();
    }
    void advance(AssemblyAISTT& engine, std::chrono::milliseconds by)
    {
        settle(engine);
        clock.advance(by);
        settle(engine);
    }
    // Waits for the engine's own connection (earlier engines' ones may linger).
    bool begin(AssemblyAISTT& engine, int connection = 1)
    {
        if (!pumpUntil([&] { return peer.connections() == connection && peer.connected(); }))
            return false;
        peer.sendText(typed("Begin"));
        return pumpUntil([&] { return engine.isReady(); });
    }

    VirtualClock clock;
    FakeWebSocketPeer peer;
    OutcomeRecorder outcome;
    std::vector<qsizetype> audioFrames;
    std::vector<QJsonObject> texts;
    int terminates = 0;
};

TEST_F(AssemblyAISTTTest, PacesFramesAndJoinsTurns)
{
    STTConfig config{{QStringLiteral("zh-Hans"), QStringLiteral("en"), QStringLiteral("zh-Hant")},
                     {},
                     {QStringLiteral("Quive"), QString(51, QLatin1Char('x'))},
                     LiveDelay::low,
                     ChineseVariant::simplified};
    auto engine = makeEngine(config);
    engine->sendAudio(QByteArray(11000, '\x01'));
    engine->connect();
    ASSERT_TRUE(begin(*engine));
    EXPECT_EQ(peer.requestPath,
              QByteArray(
                  "/v3/ws?sample_rate=16000&encoding=pcm_s16le&speech_model=universal-3-5-pro&inactivity_timeout=120"));
    EXPECT_EQ(peer.requestHeaders.value("authorization"), apiKey.toLatin1());
    ASSERT_TRUE(pumpUntil([&] { return texts.size() == 1 && audioFrames.size() == 1; }));
    EXPECT_EQ(texts[0][QStringLiteral("type")].toString(), QStringLiteral("UpdateConfiguration"));
    EXPECT_EQ(texts[0][QStringLiteral("language_codes")].toArray(),
              QJsonArray({QStringLiteral("en"), QStringLiteral("zh")}));
    EXPECT_EQ(texts[0][QStringLiteral("keyterms_prompt")].toArray(), QJsonArray({QStringLiteral("Quive")}));
    EXPECT_FALSE(texts[0].contains(QStringLiteral("prompt")));

    // One 100 ms frame per 100 ms of the clock, never ahead of real time.
    advance(*engine, 99ms);
    ASSERT_TRUE(peer.roundTrip());
    EXPECT_EQ(audioFrames.size(), 1u);
    advance(*engine, 1ms);
    ASSERT_TRUE(pumpUntil([&] { return audioFrames.size() == 2; }));
    advance(*engine, 100ms);
    ASSERT_TRUE(pumpUntil([&] { return audioFrames.size() == 3; }));
    advance(*engine, 100ms);
    ASSERT_TRUE(peer.roundTrip());
    EXPECT_EQ(audioFrames.size(), 3u); // 1400 bytes wait while recording

    engine->finish();
    ASSERT_TRUE(pumpUntil([&] { return audioFrames.size() == 4; }));
    EXPECT_EQ(audioFrames, (std::vector<qsizetype>{3200, 3200, 3200, 1600}));
    EXPECT_EQ(terminates, 0);
    advance(*engine, 50ms);
    ASSERT_TRUE(pumpUntil([&] { return terminates == 1; }));
    engine->sendAudio(QByteArray(3200, '\x01')); // after finish: dropped

    peer.sendText(turn(2, QStringLiteral("c"), true));
    peer.sendText(turn(0, QStringLiteral("a"), true));
    peer.sendText(turn(1, QStringLiteral("b"), true));
    peer.sendText(turn(3, QStringLiteral("   "), true));
    peer.sendText(turn(4, QStringLiteral("open"), false));
    ASSERT_TRUE(pumpUntil([&] { return outcome.partials.contains(QStringLiteral("a b c open")); }));
    peer.sendText(turn(4, QStringLiteral("d"), true));
    peer.sendText(typed("Termination"));
    ASSERT_TRUE(outcome.waitFinal());
    ASSERT_TRUE(outcome.only().isSuccess());
    EXPECT_EQ(outcome.only().text(), QStringLiteral("a b c d"));
    EXPECT_EQ(audioFrames.size(), 4u);
}

TEST_F(AssemblyAISTTTest, PaddingOnlyBelowHalfAFrame)
{
    EXPECT_EQ(AssemblyAISTT::paddedAudioFrame(QByteArray(1400, '\x01')).size(), 1600);
    EXPECT_EQ(AssemblyAISTT::paddedAudioFrame(QByteArray(1400, '\x01')).right(200), QByteArray(200, '\0'));
    EXPECT_EQ(AssemblyAISTT::paddedAudioFrame(QByteArray(1600, '\x01')).size(), 1600);
    EXPECT_EQ(AssemblyAISTT::paddedAudioFrame(QByteArray(2000, '\x01')).size(), 2000);
}

TEST_F(AssemblyAISTTTest, ShortAudioFinishesEmptyWithoutWaitingForBegin)
{
    auto engine = makeEngine();
    engine->connect();
    engine->sendAudio(QByteArray(3200, '\x01'));
    engine->finish();
    ASSERT_TRUE(outcome.waitFinal());
    EXPECT_TRUE(outcome.only().isSuccess());
    EXPECT_EQ(outcome.only().text(), QString());
    EXPECT_EQ(terminates, 0);
}

TEST_F(AssemblyAISTTTest, FinishWhileConnectingRetriesUntilFiveSeconds)
{
    auto engine = makeEngine();
    engine->connect();
    engine->sendAudio(QByteArray(32000, '\x01'));
    engine->finish();
    for (int step = 0; step < 20; ++step)
        advance(*engine, 250ms);
    EXPECT_TRUE(outcome.finals.empty());
    advance(*engine, 250ms);
    advance(*engine, 250ms);
    ASSERT_TRUE(outcome.waitFinal());
    EXPECT_EQ(userTextOf(outcome.only().error()),
              QStringLiteral("Connection failed: could not reach the transcription service"));
}

TEST_F(AssemblyAISTTTest, EndingsThatAreFailures)
{
    struct Case {
        std::function<void(FakeWebSocketPeer&, AssemblyAISTTTest&, AssemblyAISTT&)> end;
        QString text;
    };
    const Case cases[] = {
        {[](FakeWebSocketPeer& p, AssemblyAISTTTest&, AssemblyAISTT&) {
             p.sendText(turn(0, QStringLiteral("half"), false));
             p.sendText(typed("Termination"));
         },
         QStringLiteral("Connection failed: The provider ended before finalizing the last turn")},
        {[](FakeWebSocketPeer&, AssemblyAISTTTest& t, AssemblyAISTT& e) {
             t.advance(e, 29900ms);
             EXPECT_TRUE(t.outcome.finals.empty());
             t.advance(e, 100ms);
         },
         QStringLiteral("Transcription timed out")},
        {[](FakeWebSocketPeer& p, AssemblyAISTTTest&, AssemblyAISTT&) { p.sendClose(1000); },
         QStringLiteral("Connection failed: closed before final transcription")},
        {[](FakeWebSocketPeer& p, AssemblyAISTTTest&, AssemblyAISTT&) {
             p.sendText(QJsonObject{{QStringLiteral("error"), QStringLiteral("Invalid key aai-key-0123456789abcdef")}});
         },
         QStringLiteral("Invalid key [redacted]")},
    };
    int connection = 0;
    for (const auto& c : cases) {
        outcome.finals.clear();
        terminates = 0;
        auto engine = makeEngine();
        engine->connect();
        ASSERT_TRUE(begin(*engine, ++connection));
        engine->sendAudio(QByteArray(6400, '\x01')); // 0.2 s: enough to wait for the provider
        engine->finish();
        advance(*engine, 100ms);
        advance(*engine, 100ms);
        ASSERT_TRUE(pumpUntil([&] { return terminates == 1; }));
        EXPECT_EQ(audioFrames.size(), 2u);
        c.end(peer, *this, *engine);
        ASSERT_TRUE(outcome.waitFinal()) << c.text.toStdString();
        EXPECT_EQ(userTextOf(outcome.only().error()), c.text);
        settle(*engine);
        EXPECT_EQ(outcome.finals.size(), 1u);
        audioFrames.clear();
    }
}

TEST_F(AssemblyAISTTTest, CleanCloseBeforeFinishAndMalformedMessages)
{
    auto engine = makeEngine();
    engine->connect();
    ASSERT_TRUE(begin(*engine));
    peer.sendText(QStringLiteral("not json"));
    peer.sendBinary("unexpected");
    peer.sendText(typed("Termination")); // not finishing: ignored
    ASSERT_TRUE(peer.roundTrip());
    settle(*engine);
    EXPECT_TRUE(outcome.finals.empty());
    EXPECT_TRUE(engine->isUsable());
    peer.sendClose(1000);
    ASSERT_TRUE(outcome.waitFinal());
    EXPECT_EQ(userTextOf(outcome.only().error()), QStringLiteral("Connection failed: closed"));
    EXPECT_FALSE(engine->isUsable());
}

TEST_F(AssemblyAISTTTest, CancelWhileReadyTerminatesAndStaysSilent)
{
    auto engine = makeEngine();
    engine->connect();
    ASSERT_TRUE(begin(*engine));
    engine->cancel();
    ASSERT_TRUE(pumpUntil([&] { return terminates == 1 && peer.closeReceived; }));
    // The engine closed its socket, which calls nothing after that.
    peer.sendText(typed("Termination"));
    settle(*engine);
    EXPECT_TRUE(outcome.finals.empty());
}

}
