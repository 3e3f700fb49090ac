#pragma once
// Loudness of recorded audio in 10 ms windows: how long the current pause
// is, how much speech came since a mark, and how long the audio has been
// digitally silent. It adapts to the microphone's noise with a floor taken
// from the last 5 s of windows. A plain value used on one queue.
#include <QByteArray>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class SegmentEnergyTracker {
public:
    static constexpr int absoluteQuietPeak = 128;
    static constexpr int historyWindows = 500;
    static constexpr int minimumHistoryWindows = 100;
    static constexpr int smoothingWindows = 5;
    static constexpr double floorPercentile = 0.1;
    static constexpr double floorRatio = 2.0;
    static constexpr int speechMarginDB = 10;
    static constexpr int minimumSpeechLevelDB = 30;

    explicit SegmentEnergyTracker(double sampleRate);

    // 16-bit signed little-endian mono samples; a trailing odd byte is ignored.
    void observe(const QByteArray& pcm);

    int windowSamples() const { return m_windowSamples; }
    int pauseSamples() const { return m_lastWindowQuiet ? m_lowEnergySamples : 0; }
    int silentSamples() const { return m_silentSamples; }
    int lowEnergySamples() const { return m_lowEnergySamples; }
    int samplesInOpenWindow() const { return m_count; }
    bool lastWindowQuiet() const { return m_lastWindowQuiet; }
    int speechSamples(int fromWindow) const;
    int speechSamplesSinceMark() const { return speechSamples(0); }
    int windowsSinceMark() const { return int(m_markedLevels.size()); }
    void mark() { m_markedLevels.clear(); }
    // A new section: the pause, silence and marks start over; the noise floor carries over.
    void beginTurn();
    std::optional<double> noiseFloor() const;
    std::optional<int> floorLevel() const;

private:
    void completeWindow();

    int m_windowSamples;
    int m_lowEnergySamples = 0;
    int m_silentSamples = 0;
    bool m_lastWindowQuiet = false;
    int m_count = 0;
    double m_squares = 0;
    int m_peak = 0;
    std::vector<std::uint8_t> m_history;
    int m_historyHead = 0;
    std::array<int, 100> m_levelCounts{};
    std::vector<double> m_recentMeanSquares;
    int m_recentHead = 0;
    std::vector<std::uint8_t> m_markedLevels;
};
