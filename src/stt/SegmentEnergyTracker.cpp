#include "stt/SegmentEnergyTracker.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstdlib>

SegmentEnergyTracker::SegmentEnergyTracker(double sampleRate)
    : m_windowSamples(std::max(1, int(std::lround(sampleRate / 100.0))))
{
    m_history.reserve(historyWindows);
    m_recentMeanSquares.reserve(smoothingWindows);
}

void SegmentEnergyTracker::observe(const QByteArray& pcm)
{
    if (pcm.size() < 2)
        return;
    const auto* bytes = reinterpret_cast<const uchar*>(pcm.constData());
    const qsizetype samples = pcm.size() / 2;
    for (qsizetype i = 0; i < samples; ++i) {
        int x = qFromLittleEndian<qint16>(bytes + 2 * i);
        m_squares += double(x) * double(x);
        m_peak = std::max(m_peak, std::abs(x));
        if (++m_count == m_windowSamples)
            completeWindow();
    }
}

void SegmentEnergyTracker::completeWindow()
{
    double meanSquare = m_squares / m_count;
    if (int(m_recentMeanSquares.size()) == smoothingWindows) {
        m_recentMeanSquares[m_recentHead] = meanSquare;
        m_recentHead = (m_recentHead + 1) % smoothingWindows;
    } else {
        m_recentMeanSquares.push_back(meanSquare);
    }
    double rms = std::sqrt(meanSquare);
    double sum = 0;
    for (double value : m_recentMeanSquares)
        sum += value;
    double smoothed = std::sqrt(sum / double(m_recentMeanSquares.size()));
    auto floor = floorLevel();

    bool lowEnergy;
    if (m_peak < absoluteQuietPeak) {
        m_lastWindowQuiet = true;
        lowEnergy = true;
    } else if (!floor) {
        m_lastWindowQuiet = false;
        lowEnergy = false;
    } else {
        double floorAmplitude = std::pow(10.0, (*floor + 0.5) / 20.0);
        m_lastWindowQuiet = rms <= floorRatio * floorAmplitude;
        lowEnergy = smoothed <= floorRatio * floorAmplitude;
    }

    auto level = std::uint8_t(std::clamp(int(20.0 * std::log10(std::max(rms, 1.0))), 0, 99));
    if (int(m_history.size()) == historyWindows) {
        --m_levelCounts[m_history[m_historyHead]];
        m_history[m_historyHead] = level;
        m_historyHead = (m_historyHead + 1) % historyWindows;
    } else {
        m_history.push_back(level);
    }
    ++m_levelCounts[level];
    m_markedLevels.push_back(level);

    m_lowEnergySamples = lowEnergy ? m_lowEnergySamples + m_count : 0;
    m_silentSamples = m_peak < absoluteQuietPeak ? m_silentSamples + m_count : 0;
    m_count = 0;
    m_squares = 0;
    m_peak = 0;
}

std::optional<int> SegmentEnergyTracker::floorLevel() const
{
    if (int(m_history.size()) < minimumHistoryWindows)
        return std::nullopt;
    int target = std::max(int(std::ceil(double(m_history.size()) * floorPercentile)), 1);
    int total = 0;
    for (int level = 0; level < 100; ++level) {
        total += m_levelCounts[level];
        if (total >= target)
            return level;
    }
    return 99;
}

std::optional<double> SegmentEnergyTracker::noiseFloor() const
{
    auto level = floorLevel();
    if (!level)
        return std::nullopt;
    return std::pow(10.0, (*level + 0.5) / 20.0);
}

int SegmentEnergyTracker::speechSamples(int fromWindow) const
{
    auto floor = floorLevel();
    if (!floor || fromWindow >= int(m_markedLevels.size()))
        return 0;
    int threshold = std::max(*floor + speechMarginDB, minimumSpeechLevelDB);
    auto start = m_markedLevels.begin() + std::max(fromWindow, 0);
    auto speech = std::count_if(start, m_markedLevels.end(), [&](std::uint8_t level) { return level >= threshold; });
    return int(speech) * m_windowSamples;
}

void SegmentEnergyTracker::beginTurn()
{
    m_lowEnergySamples = 0;
    m_silentSamples = 0;
    m_count = 0;
    m_squares = 0;
    m_peak = 0;
    m_lastWindowQuiet = false;
    m_markedLevels.clear();
}
