#include "overlay/waveform/WaveformFeed.h"
#include "core/time/VirtualClock.h"
#include "overlay/waveform/WaveformLayerView.h"

#include <gtest/gtest.h>

namespace {

constexpr auto tick = std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(1.0 / 30));

class Recorder : public QObject, public WaveformFeedListener {
public:
    void waveformDidUpdate(const QList<double>& levels, bool live, bool animated) override
    {
        calls.append({levels, live, animated});
    }
    struct Call {
        QList<double> levels;
        bool live;
        bool animated;
    };
    QList<Call> calls;
};

}

TEST(WaveformFeedTest, TablesMatchTheirCheckValues)
{
    EXPECT_NEAR(WaveformFeed::weights()[0], 1.020165, 1e-6);
    EXPECT_NEAR(WaveformFeed::weights()[1], 0.905175, 1e-6);
    EXPECT_NEAR(WaveformFeed::weights()[13], 0.978675, 1e-6);
    EXPECT_NEAR(WaveformFeed::weights()[26], 0.97986, 1e-6);
    EXPECT_NEAR(WaveformFeed::driftFrequency()[0], 0.21996, 1e-6);
    EXPECT_NEAR(WaveformFeed::driftFrequency()[2], 0.20226, 1e-6);
    EXPECT_NEAR(WaveformFeed::driftPhase()[0], 6.01615, 1e-4);
}

TEST(WaveformFeedTest, TicksSmoothRiseAndSpreadFromTheCentre)
{
    VirtualClock clock;
    WaveformFeed feed(&clock);
    Recorder recorder;
    feed.addListener(&recorder);
    ASSERT_EQ(recorder.calls.size(), 1);
    EXPECT_FALSE(recorder.calls.last().animated);

    feed.start();
    feed.push(0.02f);
    clock.advance(tick);
    EXPECT_FALSE(feed.micLive()); // 0.02 is not "heard"
    feed.start(); // from rest again
    feed.push(1.0f);
    EXPECT_FALSE(feed.micLive()); // only the next tick sees it
    clock.advance(tick);
    EXPECT_TRUE(feed.micLive());
    EXPECT_NEAR(feed.smoothed(), 0.7, 1e-9);
    clock.advance(tick);
    EXPECT_NEAR(feed.smoothed(), 0.91, 1e-9);
    feed.push(0.0f);
    const double before = feed.smoothed();
    clock.advance(tick);
    EXPECT_NEAR(feed.smoothed(), before * 0.7, 1e-9);

    // The centre shows the newest level; bar 13 ± k shows the level of k ticks ago.
    const QList<double>& levels = feed.levels();
    const int c = WaveformFeed::barCount() / 2;
    EXPECT_LT(levels[c], levels[c + 1]); // falling now, louder one tick ago
    for (double level : levels) {
        EXPECT_LE(level, 1.0);
        EXPECT_GE(level, 0.0);
    }
    EXPECT_TRUE(recorder.calls.last().animated);
    EXPECT_TRUE(recorder.calls.last().live);

    feed.stop();
    EXPECT_FALSE(feed.isRunning());
    EXPECT_TRUE(feed.micLive()); // stop leaves it; start clears it
    const int calls = int(recorder.calls.size());
    clock.advance(tick * 3);
    EXPECT_EQ(recorder.calls.size(), calls); // no ticks after stop
    feed.start();
    EXPECT_FALSE(recorder.calls.last().live);
    EXPECT_FALSE(recorder.calls.last().animated);
}

TEST(WaveformFeedTest, ListenersAreWeakAndViewsComeFromASmallPool)
{
    VirtualClock clock;
    WaveformFeed feed(&clock);
    {
        Recorder gone;
        feed.addListener(&gone);
        EXPECT_EQ(feed.listenerCount(), 1);
    }
    EXPECT_EQ(feed.listenerCount(), 0);

    QWidget parent;
    QList<WaveformLayerView*> views;
    for (int i = 0; i < 4; ++i) {
        views.append(feed.reusableView());
        views.last()->setParent(&parent);
    }
    EXPECT_EQ(QSet<WaveformLayerView*>(views.begin(), views.end()).size(), 4);
    views[1]->setParent(nullptr);
    EXPECT_EQ(feed.reusableView(), views[1]);
    views[1]->setParent(&parent);
}

TEST(WaveformLayerViewTest, BarsAreCentredCapsulesThatFollowTheLevels)
{
    VirtualClock clock;
    WaveformFeed feed(&clock);
    WaveformLayerView view(clock);
    view.resize(110, 24);
    const QList<QRectF> rects = view.barRects();
    ASSERT_EQ(rects.size(), 27);
    EXPECT_DOUBLE_EQ(rects[0].x(), 2);
    EXPECT_DOUBLE_EQ(rects[1].x(), 6);
    EXPECT_DOUBLE_EQ(rects[26].x(), 106);
    EXPECT_DOUBLE_EQ(rects[0].center().y(), 12);
    EXPECT_DOUBLE_EQ(view.barsLayer().opacity, 0.5);

    view.waveformDidUpdate(QList<double>(27, 1.0), false, false);
    EXPECT_DOUBLE_EQ(view.heights()[0], 18);
    view.waveformDidUpdate(QList<double>(5, 0.0), true, false); // wrong length: heights stay
    EXPECT_DOUBLE_EQ(view.heights()[0], 18);
    EXPECT_DOUBLE_EQ(view.barsLayer().opacity, 1.0); // set at once without animation

    // A tick halfway through the previous path animation starts from the halfway heights.
    view.waveformDidUpdate(QList<double>(27, 0.0), true, true);
    clock.advance(tick / 2);
    view.waveformDidUpdate(QList<double>(27, 1.0), true, true);
    const LayerAnimation* path = view.barsLayer().animation(QStringLiteral("path"));
    ASSERT_NE(path, nullptr);
    const QRectF start = std::get<QPainterPath>(path->values.front()).boundingRect();
    EXPECT_NEAR(start.height(), 10, 0.2); // (18 + 2) / 2

    // Attaching a view that is in no window shows the feed's levels without registering it.
    view.attach(feed);
    EXPECT_FALSE(view.isListening());
    EXPECT_EQ(feed.listenerCount(), 0);
    EXPECT_DOUBLE_EQ(view.heights()[0], 2);
}
