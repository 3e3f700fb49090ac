#include "ScriptedSTTSession.h"

#include "stt/SpeculativeFinish.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

constexpr double rate = 16000;
constexpr qint64 second = 32000; // bytes of one second at 16 kHz

QByteArray audio(qint64 bytes)
{
    return QByteArray(bytes, '\x10');
}

class SpeculativeFinishTest : public ::testing::Test {
protected:
    std::shared_ptr<ScriptedSTTSession> shadow()
    {
        auto made = std::make_shared<ScriptedSTTSession>(ScriptedSTTSession::Options{});
        shadows.push_back(made);
        return made;
    }

    SpeculativeFinish speculation{PCMTiming(rate), {}};
    std::vector<std::shared_ptr<ScriptedSTTSession>> shadows;
};

TEST_F(SpeculativeFinishTest, AShadowStartsOnlyWithEnoughHeldAudioWithinTheBudget)
{
    struct Case {
        const char* name;
        qint64 held;
        qint64 sinceCommit;
        qint64 total;
        bool wanted;
    };
    const std::vector<Case> cases{
        {"nothing held", 0, second, 10 * second, false},
        {"under half a second since the commit", second, second / 2 - 2, 10 * second, false},
        {"half a second", second / 2, second / 2, 10 * second, true},
        {"held audio over twenty seconds", 20 * second + 2, 20 * second + 2, 30 * second, false},
        {"twenty seconds exactly", 20 * second, 20 * second, 30 * second, true},
        {"guesses would exceed three times the recording", 4 * second, 4 * second, second, false},
    };
    for (const Case& c : cases) {
        SpeculativeFinish fresh(PCMTiming(rate), {});
        fresh.hold(audio(c.held));
        EXPECT_EQ(fresh.wantsShadow(c.sinceCommit, c.total), c.wanted) << c.name;
    }
}

TEST_F(SpeculativeFinishTest, NoSecondShadowWhileOneRunsOrAfterTheyWereTurnedOff)
{
    speculation.hold(audio(second));
    speculation.start(shadow(), 0);
    EXPECT_FALSE(speculation.wantsShadow(second, 10 * second));
    speculation.discard();
    EXPECT_TRUE(speculation.wantsShadow(second, 10 * second));

    EXPECT_TRUE(speculation.turnOff());
    EXPECT_FALSE(speculation.turnOff()); // reported once
    EXPECT_FALSE(speculation.wantsShadow(second, 10 * second));
    EXPECT_TRUE(speculation.turnOn());
    EXPECT_TRUE(speculation.wantsShadow(second, 10 * second));
}

TEST_F(SpeculativeFinishTest, AnUncommittedShadowHearsEveryHeldByteAndACommittedOneNoMore)
{
    speculation.hold(audio(second));
    bool wired = false;
    auto started = speculation.start(shadow(), 3, [&](const auto& attempt) {
        // Wired before the shadow connects, so no answer can be missed.
        wired = !shadows.back()->connected() && attempt->section == 3;
    });
    EXPECT_TRUE(wired);
    EXPECT_TRUE(shadows.back()->connected());
    EXPECT_EQ(started->startBytes, second);
    speculation.hold(audio(second / 2));
    EXPECT_EQ(shadows.back()->audioBytes(), second + second / 2);

    speculation.commit(second + second / 2, 4, 7s, 800);
    EXPECT_TRUE(started->committed);
    EXPECT_EQ(started->committedAt, 7s);
    EXPECT_EQ(started->coveredBytes, second + second / 2);
    EXPECT_EQ(started->windowMark, 4);
    EXPECT_TRUE(shadows.back()->finished());
    EXPECT_EQ(shadows.back()->audioBytes(), second + second / 2 + 800); // the padding went out

    speculation.hold(audio(second));
    EXPECT_EQ(shadows.back()->audioBytes(), second + second / 2 + 800);
    EXPECT_EQ(speculation.stats().shadowSentBytes, second + second / 2);
    EXPECT_EQ(speculation.stats().guessedBytes, second + second / 2);
    EXPECT_EQ(speculation.stats().launched, 1);
}

TEST_F(SpeculativeFinishTest, AShadowIsCommittedAfterItHeardAFifthMoreAndEnoughSpeech)
{
    struct Case {
        const char* name;
        qint64 startBytes;
        qint64 sinceCommit;
        qint64 speechSamples;
        bool ready;
    };
    const std::vector<Case> cases{
        {"half a second more after a short start", second, second + second / 2, 16000, true},
        {"under half a second more", second, second + second / 2 - 2, 16000, false},
        {"a fifth more of a long start", 10 * second, 12 * second, 16000, true},
        {"under a fifth more of a long start", 10 * second, 12 * second - 2, 16000, false},
        {"too little speech", second, 2 * second, 9599, false},
        {"just enough speech", second, 2 * second, 9600, true},
    };
    for (const Case& c : cases) {
        SpeculativeFinish fresh(PCMTiming(rate), {});
        fresh.hold(audio(c.startBytes));
        EXPECT_FALSE(fresh.readyToCommit(c.sinceCommit, 100 * second, c.speechSamples)) << "no shadow yet";
        fresh.start(shadow(), 0);
        EXPECT_EQ(fresh.readyToCommit(c.sinceCommit, 100 * second, c.speechSamples), c.ready) << c.name;
    }
}

TEST_F(SpeculativeFinishTest, OnlyACommittedShadowCountsAsDiscarded)
{
    speculation.hold(audio(second));
    speculation.start(shadow(), 0);
    EXPECT_FALSE(speculation.discard());
    EXPECT_TRUE(shadows.back()->cancelled());

    speculation.start(shadow(), 0);
    speculation.commit(second, 0, 1s, 0);
    EXPECT_TRUE(speculation.discard());
    EXPECT_TRUE(shadows.back()->cancelled());
    EXPECT_FALSE(speculation.discard()); // nothing left
    EXPECT_EQ(speculation.stats().discarded, 1);
    EXPECT_EQ(speculation.current(), nullptr);
}

TEST_F(SpeculativeFinishTest, APauseCountsFromItsOptions)
{
    SpeculativeFinish::Options options;
    options.pause = 250ms;
    SpeculativeFinish shortPause(PCMTiming(rate), options);
    EXPECT_FALSE(shortPause.pauseLongEnough(3999));
    EXPECT_TRUE(shortPause.pauseLongEnough(4000));
    EXPECT_FALSE(speculation.pauseLongEnough(9599));
    EXPECT_TRUE(speculation.pauseLongEnough(9600));
}

}
