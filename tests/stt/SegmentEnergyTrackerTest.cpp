#include "stt/SegmentEnergyTracker.h"

#include <QtEndian>
#include <cmath>
#include <gtest/gtest.h>

namespace {

QByteArray tone(int samples, double amplitude, double sampleRate = 16000)
{
    QByteArray pcm(samples * 2, '\0');
    for (int i = 0; i < samples; ++i) {
        auto value = qint16(std::lround(amplitude * std::sin(2 * M_PI * 400 * i / sampleRate)));
        qToLittleEndian(value, pcm.data() + 2 * i);
    }
    return pcm;
}

QByteArray square(int samples, qint16 amplitude)
{
    QByteArray pcm(samples * 2, '\0');
    for (int i = 0; i < samples; ++i)
        qToLittleEndian(qint16(i % 2 ? amplitude : -amplitude), pcm.data() + 2 * i);
    return pcm;
}

TEST(SegmentEnergyTrackerTest, WindowsFillAcrossPieces)
{
    SegmentEnergyTracker tracker(16000);
    EXPECT_EQ(tracker.windowSamples(), 160);
    EXPECT_EQ(SegmentEnergyTracker(24000).windowSamples(), 240);
    for (int piece = 0; piece < 9; ++piece)
        tracker.observe(QByteArray(100, '\0'));
    EXPECT_EQ(tracker.windowsSinceMark(), 2);
    tracker.observe(QByteArray(100, '\0'));
    EXPECT_EQ(tracker.windowsSinceMark(), 3);
    tracker.observe(QByteArray(1, '\0')); // odd byte alone: ignored
    EXPECT_EQ(tracker.samplesInOpenWindow(), 20);
}

TEST(SegmentEnergyTrackerTest, DigitalSilenceIsQuietWithoutAFloor)
{
    SegmentEnergyTracker tracker(16000);
    tracker.observe(QByteArray(160 * 2 * 3, '\0'));
    EXPECT_TRUE(tracker.lastWindowQuiet());
    EXPECT_EQ(tracker.silentSamples(), 480);
    EXPECT_EQ(tracker.pauseSamples(), 480);
    EXPECT_FALSE(tracker.noiseFloor());
}

TEST(SegmentEnergyTrackerTest, FloorSpeechAndLevels)
{
    SegmentEnergyTracker tracker(16000);
    tracker.observe(square(160, 1000));
    EXPECT_EQ(tracker.speechSamplesSinceMark(), 0); // no floor yet, however loud
    // A steady tone of amplitude 1000 (rms about 707) is level 56; 400 Hz fills each window with whole periods.
    SegmentEnergyTracker toneTracker(16000);
    toneTracker.observe(tone(16000, 1000));
    EXPECT_EQ(toneTracker.floorLevel(), 56);

    // Floor from quiet noise at level 15 (amplitude ~6): level 25 is no speech, level 30+ is.
    SegmentEnergyTracker noisy(16000);
    noisy.observe(square(160 * 100, 6));
    EXPECT_EQ(noisy.floorLevel(), 15);
    noisy.mark();
    noisy.observe(square(160, 18)); // level 25
    EXPECT_EQ(noisy.speechSamplesSinceMark(), 0);
    noisy.observe(square(160, 40)); // level 32
    EXPECT_EQ(noisy.speechSamplesSinceMark(), 160);
    EXPECT_EQ(noisy.speechSamples(1), 160);
    EXPECT_EQ(noisy.speechSamples(2), 0);
    noisy.beginTurn();
    EXPECT_EQ(noisy.windowsSinceMark(), 0);
    EXPECT_EQ(noisy.floorLevel(), 15); // the floor carries over
}

TEST(SegmentEnergyTrackerTest, QuietWindowWithLoudAverageHasNoPause)
{
    SegmentEnergyTracker tracker(16000);
    tracker.observe(square(160 * 100, 200)); // floor at level 46 (amplitude 200)
    tracker.observe(square(160 * 4, 4000)); // loud windows fill the average
    tracker.observe(square(160, 200)); // own rms within twice the floor
    EXPECT_TRUE(tracker.lastWindowQuiet());
    EXPECT_EQ(tracker.pauseSamples(), 0);
}

TEST(SegmentEnergyTrackerTest, OldWindowsLeaveTheFloor)
{
    SegmentEnergyTracker tracker(16000);
    tracker.observe(square(160 * 500, 6));
    EXPECT_EQ(tracker.floorLevel(), 15);
    tracker.observe(square(160 * 450, 400));
    EXPECT_EQ(tracker.floorLevel(), 15); // 50 quiet windows of 500 left: still the 10th percentile
    tracker.observe(square(160 * 1, 400));
    EXPECT_EQ(tracker.floorLevel(), 52);
}

}
