#include "insertion/DeliveryOnReturn.h"
#include "core/time/VirtualClock.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using Reason = DeliveryOnReturn::DisarmReason;
using Result = DeliveryOnReturn::AttemptResult;

namespace {
struct ReturnWorld {
    VirtualClock clock;
    DeliveryOnReturn d;
    std::optional<qint32> front = 2;
    qint64 clipboard = 10;
    QList<qint64> own;
    std::function<Result(const QString&)> attempt = [](const QString& t) { return Result::delivered(t); };
    std::chrono::nanoseconds attemptCost{};
    // Time the attempts themselves took, on top of the clock's.
    std::chrono::nanoseconds spent{};
    QList<std::pair<Reason, QString>> disarmed;
    QList<std::pair<QString, qint64>> delivered;
    int waiting = 0;
    int attempts = 0;

    ReturnWorld()
    {
        d.now = [this] { return DeliveryOnReturn::Seconds(clock.uptime() + spent); };
        d.schedule = [this](DeliveryOnReturn::Seconds delay, std::function<void()> work) {
            clock.schedule(std::chrono::duration_cast<std::chrono::nanoseconds>(delay), std::move(work));
        };
        d.frontmostPID = [this] { return front; };
        d.clipboardChangeCount = [this] { return clipboard; };
        d.isOwnClipboardChange = [this](qint64 c) { return own.contains(c); };
        d.attempt = [this](const QString& t) {
            ++attempts;
            spent += attemptCost;
            return attempt(t);
        };
        d.onDisarm = [this](Reason r, const QString& t) { disarmed.append({r, t}); };
        d.onDelivered = [this](const QString& t, qint64 ms) { delivered.append({t, ms}); };
        d.onWaitingForField = [this] { ++waiting; };
    }
    void returnTo(qint32 pid)
    {
        front = pid;
        d.applicationActivated(pid);
    }
};
struct World : ::testing::Test, ReturnWorld { };
}

TEST_F(World, ReturningDeliversOnce)
{
    d.arm(u"text"_s, 1);
    clock.advance(2s);
    EXPECT_EQ(attempts, 0) << "never while another application is in front";
    returnTo(1);
    clock.advance(2s);
    EXPECT_EQ(delivered, (QList<std::pair<QString, qint64>>{{u"text"_s, 2300}}));
    EXPECT_EQ(attempts, 1);
    EXPECT_FALSE(d.isArmed());
    EXPECT_FALSE(d.tick());
}

TEST_F(World, ArmingWhileInFrontAttemptsAtOnce)
{
    front = 1;
    d.arm(u"text"_s, 1);
    clock.advance(300ms);
    EXPECT_EQ(delivered.size(), 1);
}

TEST_F(World, ThingsThatDropTheText)
{
    struct Case {
        const char* name;
        std::function<void(ReturnWorld&)> act;
        Reason reason;
    };
    const Case cases[] = {
        {"deadline by tick",
         [](ReturnWorld& w) {
             w.clock.advance(20s);
             w.d.tick();
         },
         Reason::deadline},
        {"return exactly at 20 s",
         [](ReturnWorld& w) {
             w.clock.advance(20s);
             w.returnTo(1);
         },
         Reason::deadline},
        {"copied", [](ReturnWorld& w) { w.d.disarm(Reason::copied); }, Reason::copied},
        {"user clipboard change",
         [](ReturnWorld& w) {
             w.clipboard = 11;
             w.returnTo(1);
         },
         Reason::clipboardChanged},
        {"typing after the return",
         [](ReturnWorld& w) {
             w.attempt = [](const QString&) { return Result::notReady(); };
             w.returnTo(1);
             w.d.keyPressed();
         },
         Reason::typing},
        {"hard failure",
         [](ReturnWorld& w) {
             w.attempt = [](const QString&) { return Result::failed(); };
             w.returnTo(1);
             w.clock.advance(300ms);
         },
         Reason::failed},
        {"superseded", [](ReturnWorld& w) { w.d.arm(u"newer"_s, 1); }, Reason::superseded},
    };
    for (const auto& c : cases) {
        ReturnWorld w;
        w.d.arm(u"text"_s, 1);
        c.act(w);
        ASSERT_FALSE(w.disarmed.isEmpty()) << c.name;
        EXPECT_EQ(w.disarmed.first().first, c.reason) << c.name;
        EXPECT_EQ(w.disarmed.first().second, u"text"_s) << c.name;
        w.clock.advance(3s);
        if (c.reason != Reason::superseded) {
            EXPECT_TRUE(w.delivered.isEmpty()) << c.name;
        }
    }
}

TEST_F(World, OwnClipboardChangesAndOtherApplicationsKeepItArmed)
{
    d.arm(u"text"_s, 1);
    clipboard = 12;
    own = {12};
    d.applicationActivated(3); // a third application
    d.keyPressed(); // typing elsewhere
    EXPECT_TRUE(d.tick());
    EXPECT_TRUE(disarmed.isEmpty());
}

TEST_F(World, LateFocusRestoreWaitsThenDelivers)
{
    attempt = [](const QString&) { return Result::notReady(); };
    d.arm(u"text"_s, 1);
    returnTo(1);
    clock.advance(1s);
    EXPECT_EQ(attempts, 3);
    EXPECT_EQ(waiting, 1);
    attempt = [](const QString& t) { return Result::delivered(t); };
    clock.advance(500ms);
    EXPECT_FALSE(d.tick());
    EXPECT_EQ(delivered.size(), 1);
    EXPECT_EQ(waiting, 1);
    clock.advance(1s);
    d.tick();
    EXPECT_EQ(attempts, 4);
}

TEST_F(World, StaleAttemptsOfAnEarlierReturnDoNothing)
{
    attempt = [](const QString&) { return Result::otherAppFrontmost(); };
    d.arm(u"text"_s, 1);
    returnTo(1);
    clock.advance(100ms);
    front = 3;
    clock.advance(100ms);
    returnTo(1);
    clock.advance(250ms); // first return's 0.3 s attempt is stale
    EXPECT_EQ(attempts, 0);
    clock.advance(100ms);
    EXPECT_EQ(attempts, 1);
    EXPECT_EQ(waiting, 0) << "another application in front never says to click";
}

TEST_F(World, SlowAttemptsSpaceTheFollowUps)
{
    attempt = [](const QString&) { return Result::notReady(); };
    attemptCost = 400ms;
    d.arm(u"text"_s, 1);
    returnTo(1);
    clock.advance(3s);
    const int afterScheduled = attempts;
    // Each follow-up waits three times the last attempt's cost after it ended.
    d.tick();
    EXPECT_EQ(attempts, afterScheduled + 1);
    clock.advance(1100ms);
    d.tick();
    EXPECT_EQ(attempts, afterScheduled + 1);
    clock.advance(100ms);
    d.tick();
    EXPECT_EQ(attempts, afterScheduled + 2);
}
