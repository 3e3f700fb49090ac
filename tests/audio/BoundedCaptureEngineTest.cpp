#include "audio/BoundedCaptureEngine.h"
#include "audio/AudioError.h"
#include "audio/AudioPCMBuffer.h"
#include "core/time/VirtualClock.h"
#include "support/EventLoopPump.h"

#include <QCoreApplication>
#include <QStringList>
#include <QThread>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>

using namespace Qt::StringLiterals;

namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

// What the inner engines share with the test: which operations hang, which
// calls were made on which engine, and where engines were released.
struct EngineBoard {
    std::mutex lock;
    std::condition_variable changed;
    std::set<QString> hanging;
    bool released = false;
    QStringList calls;
    int made = 0;
    int destroyed = 0;
    bool destroyedOffMain = true;
    std::vector<std::function<void()>> configCallbacks;

    void enter(int engine, const QString& operation)
    {
        std::unique_lock guard(lock);
        calls << QStringLiteral("%1:%2").arg(engine).arg(operation);
        if (hanging.count(operation))
            changed.wait(guard, [this] { return released; });
    }
    void release()
    {
        {
            std::lock_guard guard(lock);
            released = true;
            hanging.clear();
        }
        changed.notify_all();
    }
    QStringList callsCopy()
    {
        std::lock_guard guard(lock);
        return calls;
    }
};

class BoardEngine : public AudioCaptureEngine {
public:
    BoardEngine(EngineBoard& board, QThread* mainThread)
        : m_board(board)
        , m_mainThread(mainThread)
    {
        std::lock_guard guard(board.lock);
        m_number = ++board.made;
    }
    ~BoardEngine() override
    {
        std::lock_guard guard(m_board.lock);
        ++m_board.destroyed;
        if (QThread::currentThread() == m_mainThread)
            m_board.destroyedOffMain = false;
    }
    bool isRunning() override { return enter("isRunning"), false; }
    uint32_t deviceID() override { return enter("deviceID"), uint32_t(10 + m_number); }
    AudioFormat inputFormat() override { return enter("inputFormat"), AudioFormat::float32(48000, 1); }
    AudioFormat hardwareFormat() override { return enter("hardwareFormat"), AudioFormat::float32(48000, 1); }
    bool isBluetoothInput() override { return enter("isBluetoothInput"), false; }
    std::function<void()> onConfigurationChange() const override { return m_config; }
    void setOnConfigurationChange(std::function<void()> callback) override
    {
        m_config = callback;
        std::lock_guard guard(m_board.lock);
        m_board.configCallbacks.push_back(callback);
    }
    void prepare() override { enter("prepare"); }
    void selectDevice(uint32_t id) override
    {
        enter("selectDevice");
        if (id == 99)
            throw AppError(QStringLiteral("platform"), QStringLiteral("-50"), QStringLiteral("no such device"));
    }
    void installTap(TapBlock, std::optional<AudioFormat>) override { enter("installTap"); }
    void removeTap() override { enter("removeTap"); }
    void start() override { enter("start"); }
    void stop() override { enter("stop"); }
    void rebuild() override { enter("rebuild"); }

private:
    void enter(const char* operation) { m_board.enter(m_number, QLatin1String(operation)); }

    EngineBoard& m_board;
    QThread* m_mainThread;
    int m_number = 0;
    std::function<void()> m_config;
};

class BoundedCaptureEngineTest : public ::testing::Test {
protected:
    static constexpr BoundedCaptureEngine::Duration deadline = 150ms;

    std::unique_ptr<BoundedCaptureEngine> makeWrapper(BoundedCaptureEngine::Duration orderWait = 50ms)
    {
        return std::make_unique<BoundedCaptureEngine>(
            deadline, 2, orderWait,
            [this](const QString& line) {
                std::lock_guard guard(logLock);
                log << line;
            },
            [this] { return std::make_unique<BoardEngine>(board, qApp->thread()); }, &clock);
    }

    VirtualClock clock;

    QStringList logLines()
    {
        std::lock_guard guard(logLock);
        return log;
    }

    static AudioError::Kind kindOf(const std::function<void()>& call)
    {
        try {
            call();
        } catch (const AudioError& error) {
            return error.kind();
        }
        ADD_FAILURE() << "no AudioError";
        return AudioError::Kind::noInputDevice;
    }

    void TearDown() override
    {
        board.release();
        // Every engine is stopped and released once the wrapper is gone.
        EXPECT_TRUE(pumpUntil([this] {
            std::lock_guard guard(board.lock);
            return board.destroyed == board.made;
        }));
        QCoreApplication::processEvents();
    }

    EngineBoard board;
    std::mutex logLock;
    QStringList log;
};

TEST_F(BoundedCaptureEngineTest, MakesTheFirstEngineOnlyWhenACallNeedsOne)
{
    auto engine = makeWrapper();
    EXPECT_FALSE(engine->isRunning());
    EXPECT_FALSE(engine->needsRebuild());
    EXPECT_EQ(engine->created(), 0u);

    EXPECT_EQ(engine->deviceID(), 11u);
    EXPECT_EQ(engine->created(), 1u);
    EXPECT_EQ(engine->currentQueueLabel(), QStringLiteral("TalvenoraQuive.capture-engine.1"));
}

TEST_F(BoundedCaptureEngineTest, PassesTheInnerEnginesErrorOnAndStaysLive)
{
    auto engine = makeWrapper();
    try {
        engine->selectDevice(99);
        FAIL() << "no error";
    } catch (const AudioError&) {
        FAIL() << "the platform error must pass unchanged";
    } catch (const AppError& error) {
        EXPECT_EQ(error.code(), QStringLiteral("-50"));
    }
    EXPECT_FALSE(engine->needsRebuild());
    EXPECT_EQ(engine->deviceID(), 11u);
}

TEST_F(BoundedCaptureEngineTest, AbandonsAHangingEngineAndReleasesItWhenItReturns)
{
    auto engine = makeWrapper();
    engine->start();
    board.hanging = {QStringLiteral("deviceID")};

    // The wait bounds a call stuck on another thread, so it is real time: it
    // cannot end before the deadline (no upper bound is checked: a busy
    // machine may wake the caller late).
    const auto before = SteadyClock::now();
    EXPECT_EQ(kindOf([&] { engine->deviceID(); }), AudioError::Kind::engineUnresponsive);
    EXPECT_GE(SteadyClock::now() - before, deadline);
    EXPECT_TRUE(engine->needsRebuild());
    EXPECT_EQ(engine->stuck(), 1);
    ASSERT_FALSE(logLines().isEmpty());
    EXPECT_EQ(logLines().last(),
              QStringLiteral("Capture engine 1: deviceID did not return within 0.15 s; abandoned (stuck: 1)"));

    // Everything after the abandonment fails without reaching the engine.
    EXPECT_EQ(kindOf([&] { engine->inputFormat(); }), AudioError::Kind::engineUnresponsive);
    engine->stop();
    engine->removeTap();
    engine->prepare();

    clock.advance(1250ms);
    board.release();
    ASSERT_TRUE(pumpUntil([&] { return engine->stuck() == 0; }));
    EXPECT_EQ(logLines().last(), QStringLiteral("Capture engine 1 returned after 1250 ms and was released (stuck: 0)"));
    // After the stuck call only the teardown ran on engine 1, off the main thread.
    EXPECT_EQ(board.callsCopy(), (QStringList{u"1:start"_s, u"1:deviceID"_s, u"1:stop"_s}));
    EXPECT_EQ(board.destroyed, 1);
    EXPECT_TRUE(board.destroyedOffMain);

    engine->rebuild();
    EXPECT_FALSE(engine->needsRebuild());
    EXPECT_EQ(engine->deviceID(), 12u);
    EXPECT_EQ(engine->currentQueueLabel(), QStringLiteral("TalvenoraQuive.capture-engine.2"));
}

TEST_F(BoundedCaptureEngineTest, StopsMakingEnginesWhileTwoAreStuck)
{
    auto engine = makeWrapper();
    board.hanging = {QStringLiteral("start")};
    EXPECT_EQ(kindOf([&] { engine->start(); }), AudioError::Kind::engineUnresponsive);
    engine->rebuild();
    EXPECT_EQ(kindOf([&] { engine->start(); }), AudioError::Kind::engineUnresponsive);
    EXPECT_EQ(engine->stuck(), 2);
    engine->rebuild();

    EXPECT_EQ(kindOf([&] { engine->deviceID(); }), AudioError::Kind::engineUnavailable);
    EXPECT_EQ(engine->created(), 2u);
    EXPECT_FALSE(engine->needsRebuild());

    board.release();
    ASSERT_TRUE(pumpUntil([&] { return engine->stuck() < 2; }));
    EXPECT_EQ(engine->deviceID(), 13u);
    EXPECT_EQ(engine->created(), 3u);
}

TEST_F(BoundedCaptureEngineTest, WaitsBrieflyForTheRebuiltEnginesTeardown)
{
    auto engine = makeWrapper(50ms);
    engine->start();
    board.hanging = {QStringLiteral("stop")};
    engine->rebuild();

    EXPECT_EQ(engine->deviceID(), 12u);
    EXPECT_TRUE(
        logLines().contains(QStringLiteral("Capture engine 1 has not stopped after 0.05 s; creating engine 2 anyway")));
}

TEST_F(BoundedCaptureEngineTest, PrepareNeverWaitsOnAHangingEngine)
{
    auto engine = makeWrapper();
    board.hanging = {QStringLiteral("prepare")};
    engine->prepare(); // returns although the warm-up hangs
    // The next call waits behind the hanging warm-up for one deadline.
    EXPECT_EQ(kindOf([&] { engine->deviceID(); }), AudioError::Kind::engineUnresponsive);
}

TEST_F(BoundedCaptureEngineTest, ForwardsConfigurationChangesOfTheLiveEngineOnly)
{
    auto engine = makeWrapper();
    int forwarded = 0;
    engine->setOnConfigurationChange([&] { ++forwarded; });
    engine->deviceID();
    engine->rebuild();
    engine->deviceID();

    std::vector<std::function<void()>> callbacks;
    {
        std::lock_guard guard(board.lock);
        callbacks = board.configCallbacks;
    }
    ASSERT_EQ(callbacks.size(), 2u);
    callbacks[0](); // the rebuilt engine
    EXPECT_EQ(forwarded, 0);
    callbacks[1]();
    EXPECT_EQ(forwarded, 1);
}

}
