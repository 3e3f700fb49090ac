#include "engines/MockSTTSession.h"

#include "support/EventLoopPump.h"

#include "stt/STTResult.h"

#include "core/time/VirtualClock.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

TEST(MockSTTSession, ShowsOneWordPerQuarterSecondAndTheWholeTextAfterFinish)
{
    VirtualClock clock;
    MockSTTSession session(u"one  two three"_s, &clock);
    QStringList partials;
    std::vector<STTResult> finals;
    session.onPartial = [&](const QString& text) { partials << text; };
    session.onFinal = [&](const STTResult& result) { finals.push_back(result); };
    session.connect();

    session.sendAudio(QByteArray(11999, 0));
    ASSERT_TRUE(drainMainQueue());
    EXPECT_TRUE(partials.isEmpty());
    session.sendAudio(QByteArray(12001, 0)); // 24,000 bytes in all
    ASSERT_TRUE(pumpUntil([&] { return !partials.isEmpty(); }));
    EXPECT_EQ(partials, QStringList({u"one two"_s}));
    session.sendAudio(QByteArray(120000, 0)); // never more words than the text has
    ASSERT_TRUE(pumpUntil([&] { return partials.size() == 2; }));
    EXPECT_EQ(partials.last(), u"one two three"_s);
    EXPECT_EQ(session.bytes(), 144000);

    session.finish();
    ASSERT_TRUE(drainMainQueue()); // the final's timer is set
    clock.advance(399ms);
    ASSERT_TRUE(drainMainQueue());
    EXPECT_TRUE(finals.empty());
    clock.advance(1ms);
    ASSERT_TRUE(pumpUntil([&] { return !finals.empty(); }));
    EXPECT_TRUE(finals.front().isSuccess());
    EXPECT_EQ(finals.front().text(), u"one  two three"_s);
}

TEST(MockSTTSession, DefaultTextIsTheFixedDictation)
{
    MockSTTSession session;
    EXPECT_EQ(session.text().toUtf8().size(), 96);
    EXPECT_EQ(session.engineName(), u"mock"_s);
    EXPECT_EQ(session.sampleRate(), 24000);
    EXPECT_TRUE(session.isUsable());
}
