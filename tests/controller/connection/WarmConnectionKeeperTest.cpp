// The warm transcription connection on the virtual clock: opening on the
// idle tick, renewal with a replacement, back-off, the refusal pause, the
// network path, wake, and the rule by which a dictation takes it over.
#include "controller/connection/WarmConnectionKeeper.h"

#include "controller/connection/FakeWarmSession.h"
#include "core/time/VirtualClock.h"
#include "product/STTError.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

class WarmConnectionKeeperTest : public ::testing::Test {
public:
    WarmConnectionKeeperTest()
    {
        WarmConnectionEnvironment environment;
        environment.now = [this] { return clock.uptime(); };
        environment.randomUnit = [] { return 0.5; };
        environment.schedule = [this](Clock::Duration delay, std::function<void()> action) {
            TimerHandle handle = clock.schedule(delay, std::move(action));
            return WarmConnectionEnvironment::Cancel([handle] { handle.cancel(); });
        };
        WarmConnectionKeeper::Hooks hooks;
        hooks.isIdle = [this] { return idle; };
        hooks.eligibleBySettings = [this] { return eligible; };
        hooks.hasKey = [] { return true; };
        hooks.configuration = [this] { return configuration; };
        hooks.learnedHints = [this] { return learned; };
        hooks.makeSession = [this](const QStringList& extra) -> WarmConnectionKeeper::Session {
            ++attempts;
            attemptTimes.push_back(clock.uptime());
            if (makeError)
                std::rethrow_exception(makeError);
            auto session = std::make_shared<FakeWarmSession>(extra);
            sessions.push_back(session);
            return session;
        };
        hooks.providerNoticeChanged = [this](const std::optional<QString>& notice) { this->notice = notice; };
        hooks.resetModelConnections = [this] { ++poolResets; };
        hooks.sweepRecordings = [this] { ++sweeps; };
        keeper = std::make_unique<WarmConnectionKeeper>(clock, environment, hooks);
    }

    std::shared_ptr<FakeWarmSession> last() const { return sessions.empty() ? nullptr : sessions.back(); }
    int openSessions() const
    {
        return int(std::count_if(sessions.begin(), sessions.end(), [](const auto& s) { return !s->cancelled; }));
    }
    // Opens a warm session and lets it become ready.
    std::shared_ptr<FakeWarmSession> openReady()
    {
        keeper->warmUp(true);
        last()->ready = true;
        clock.advance(1s);
        return last();
    }

    VirtualClock clock;
    bool idle = true;
    bool eligible = true;
    QStringList configuration{u"openai-post"_s, u"digest"_s};
    QStringList learned{u"Vorlentic"_s};
    std::exception_ptr makeError;
    int attempts = 0;
    std::vector<Clock::Duration> attemptTimes;
    int poolResets = 0;
    int sweeps = 0;
    std::optional<QString> notice;
    std::vector<std::shared_ptr<FakeWarmSession>> sessions;
    std::unique_ptr<WarmConnectionKeeper> keeper;
};

TEST_F(WarmConnectionKeeperTest, TheIdleTickOpensOneSessionAndKeepsIt)
{
    keeper->startTicking();
    clock.advance(59s);
    EXPECT_EQ(attempts, 0);
    clock.advance(1s);
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_TRUE(last()->connected);
    EXPECT_EQ(last()->keywords, learned);
    last()->ready = true;
    clock.advance(10min);
    EXPECT_EQ(sessions.size(), 1u) << "a ready session is kept";

    idle = false;
    last()->usable = false;
    clock.advance(60s);
    EXPECT_EQ(sessions.size(), 1u) << "nothing is opened while a dictation runs";
    idle = true;
    clock.advance(60s);
    EXPECT_EQ(sessions.size(), 2u) << "a closed session is replaced at the next tick";
    EXPECT_TRUE(sessions[0]->cancelled);
}

TEST_F(WarmConnectionKeeperTest, RenewalKeepsTheOldSessionUntilTheReplacementIsReady)
{
    auto old = openReady();
    old->dueForRenewal = true;
    keeper->warmUp(false);
    ASSERT_EQ(sessions.size(), 2u);
    auto replacement = last();
    EXPECT_EQ(keeper->replacement(), replacement);
    EXPECT_FALSE(old->cancelled);
    clock.advance(3s);
    EXPECT_EQ(keeper->warm(), old) << "a connecting replacement is not promoted";
    EXPECT_EQ(openSessions(), 2);
    replacement->ready = true;
    clock.advance(100ms);
    EXPECT_EQ(keeper->warm(), replacement);
    EXPECT_TRUE(old->cancelled);
    EXPECT_EQ(keeper->replacement(), nullptr);

    // Changed learned hints renew too, and a replacement not ready in 10 s is given up.
    learned << u"Talvenora"_s;
    keeper->warmUp(false);
    ASSERT_EQ(sessions.size(), 3u);
    EXPECT_EQ(last()->keywords, learned);
    clock.advance(9900ms);
    EXPECT_FALSE(last()->cancelled);
    clock.advance(100ms);
    EXPECT_TRUE(last()->cancelled);
    EXPECT_EQ(keeper->policy().failures, 1);
    EXPECT_EQ(keeper->warm(), replacement) << "the ready session stays";
}

TEST_F(WarmConnectionKeeperTest, AFailureWithAReadyReplacementPromotesIt)
{
    auto old = openReady();
    old->dueForRenewal = true;
    keeper->warmUp(false);
    auto replacement = last();
    replacement->ready = true;
    old->fail(std::make_exception_ptr(STTError::connection(u"dropped"_s)));
    EXPECT_EQ(keeper->warm(), replacement);
    EXPECT_EQ(keeper->policy().failures, 0);
}

TEST_F(WarmConnectionKeeperTest, FailuresBackOffExponentiallyUpToTheCap)
{
    makeError = std::make_exception_ptr(STTError::connection(u"refused"_s));
    keeper->warmUp(true);
    EXPECT_EQ(attempts, 1);
    clock.advance(999ms);
    EXPECT_EQ(attempts, 1);
    clock.advance(1ms);
    EXPECT_EQ(attempts, 2) << "the first retry comes after 1 s";
    clock.advance(1999ms);
    EXPECT_EQ(attempts, 2) << "the second retry never runs earlier than 2 s";
    clock.advance(1ms);
    EXPECT_EQ(attempts, 3);

    // However long it goes on, retries keep coming, 300 s apart at most.
    clock.advance(1h);
    const std::size_t n = attemptTimes.size();
    ASSERT_GE(n, 4u);
    EXPECT_EQ(attemptTimes[n - 1] - attemptTimes[n - 2], 300s);
    EXPECT_EQ(attemptTimes[n - 2] - attemptTimes[n - 3], 300s);
    EXPECT_EQ(clock.pendingTimers(), 1) << "at most one retry is ever live";
}

TEST_F(WarmConnectionKeeperTest, AProviderRefusalPausesTenMinutes)
{
    keeper->startTicking();
    auto session = openReady();
    session->fail(std::make_exception_ptr(STTError::server(u"You exceeded your current quota"_s)));
    EXPECT_EQ(notice, u"You exceeded your current quota"_s);
    EXPECT_EQ(keeper->blockedUntil(), clock.wallTime().addSecs(600));
    const int opened = attempts;
    clock.advance(599s);
    EXPECT_EQ(attempts, opened) << "nothing opens during the pause";
    clock.advance(61s);
    EXPECT_EQ(attempts, opened + 1) << "the first tick after the pause opens again";

    session = last();
    session->fail(std::make_exception_ptr(STTError::server(u"Invalid API key"_s)));
    keeper->retryProviders();
    EXPECT_EQ(attempts, opened + 2) << "retrying the providers opens at once";
    EXPECT_EQ(notice, std::nullopt);
    EXPECT_EQ(keeper->blockedUntil(), std::nullopt);
}

TEST_F(WarmConnectionKeeperTest, NothingOpensWhileThePathIsDown)
{
    keeper->startTicking();
    keeper->networkPathChanged(false);
    EXPECT_FALSE(keeper->allowance()->value());
    clock.advance(5min);
    keeper->handleSystemWake();
    clock.advance(10s);
    keeper->retryProviders();
    EXPECT_EQ(attempts, 0);

    // Restored after a long outage: exactly one retry, at least 1 s later.
    keeper->networkPathChanged(true);
    keeper->networkPathChanged(true);
    EXPECT_TRUE(keeper->allowance()->value());
    EXPECT_GE(poolResets, 1);
    clock.advance(999ms);
    EXPECT_EQ(attempts, 0);
    clock.advance(1ms);
    EXPECT_EQ(attempts, 1);
    clock.advance(2s);
    EXPECT_EQ(attempts, 1);
}

TEST_F(WarmConnectionKeeperTest, ABlipProbesTheWarmSessionInsteadOfReplacingIt)
{
    auto session = openReady();
    keeper->networkPathChanged(false);
    clock.advance(200ms);
    keeper->networkPathChanged(true);
    EXPECT_EQ(session->probes, 1);
    clock.advance(5s);
    EXPECT_EQ(keeper->warm(), session) << "an answered probe keeps a healthy connection";

    session->answersProbe = false;
    keeper->networkPathChanged(false);
    clock.advance(40s);
    keeper->networkPathChanged(true);
    clock.advance(1999ms);
    EXPECT_EQ(keeper->warm(), session);
    clock.advance(1ms);
    EXPECT_TRUE(session->cancelled) << "an unanswered probe drops the session";
    clock.advance(2s);
    EXPECT_EQ(sessions.size(), 2u) << "the back-off opens exactly one new session";
}

TEST_F(WarmConnectionKeeperTest, WakeRetiresTheSessionAndOpensAFreshOneThreeSecondsLater)
{
    auto session = openReady();
    keeper->handleSystemWake();
    EXPECT_TRUE(session->cancelled);
    EXPECT_EQ(keeper->warm(), nullptr);
    EXPECT_EQ(poolResets, 1);
    clock.advance(2999ms);
    EXPECT_EQ(sessions.size(), 1u);
    clock.advance(1ms);
    EXPECT_EQ(sessions.size(), 2u);
}

TEST_F(WarmConnectionKeeperTest, WithKeepWarmOffNothingIsKept)
{
    auto session = openReady();
    eligible = false;
    keeper->warmUp(true);
    EXPECT_TRUE(session->cancelled);
    EXPECT_EQ(sessions.size(), 1u);
}

TEST_F(WarmConnectionKeeperTest, ADictationTakesTheWarmSessionOnlyWhenEverythingMatches)
{
    using Setup = std::function<void(QStringList & configuration, FakeWarmSession&)>;
    const struct {
        const char* name;
        bool keepWarm;
        Setup setup;
        QStringList jobVocabulary;
        PhaseSTTStart start;
        int freshForHints;
    } cases[] = {
        {"everything matches", true, {}, {u"Vorlentic"_s}, PhaseSTTStart::warm, 0},
        {"learned hints changed", true, {}, {u"Vorlentic"_s, u"Quive"_s}, PhaseSTTStart::freshSettings, 1},
        {"settings changed",
         true,
         [](QStringList& config, auto&) { config << u"zh"_s; },
         {u"Vorlentic"_s},
         PhaseSTTStart::freshSettings,
         0},
        {"session closed",
         true,
         [](auto&, auto& s) { s.usable = false; },
         {u"Vorlentic"_s},
         PhaseSTTStart::freshClosed,
         0},
        {"keep-warm switched off", false, {}, {u"Vorlentic"_s}, PhaseSTTStart::freshClosed, 0},
    };
    for (const auto& c : cases) {
        sessions.clear();
        configuration = {u"openai-post"_s, u"digest"_s};
        keeper->retryProviders();
        auto session = last();
        ASSERT_TRUE(session) << c.name;
        const int freshBefore = keeper->freshSessionsForChangedHints();
        if (c.setup)
            c.setup(configuration, *session);
        const auto takeover = keeper->takeForDictation(c.keepWarm, {}, c.jobVocabulary);
        EXPECT_EQ(takeover.start, c.start) << c.name;
        EXPECT_EQ(takeover.session != nullptr, c.start == PhaseSTTStart::warm) << c.name;
        EXPECT_EQ(session->cancelled, c.start != PhaseSTTStart::warm) << c.name;
        EXPECT_EQ(keeper->warm(), nullptr) << c.name;
        EXPECT_EQ(keeper->freshSessionsForChangedHints() - freshBefore, c.freshForHints) << c.name;
    }
    EXPECT_EQ(keeper->takeForDictation(true, {}, {}).start, PhaseSTTStart::freshNone);
}

TEST_F(WarmConnectionKeeperTest, TheDailySweepRunsOnceADayWhileIdle)
{
    eligible = false;
    keeper->startTicking();
    clock.advance(23h + 59min);
    EXPECT_EQ(sweeps, 0);
    idle = false;
    clock.advance(1min);
    EXPECT_EQ(sweeps, 0) << "not while a dictation runs";
    idle = true;
    clock.advance(1min);
    EXPECT_EQ(sweeps, 1);
    clock.advance(23h);
    EXPECT_EQ(sweeps, 1);
}

}
