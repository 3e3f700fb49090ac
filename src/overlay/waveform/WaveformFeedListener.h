#pragma once
// A view that draws the waveform feed's bar levels.
#include <QList>

class WaveformFeedListener {
public:
    virtual ~WaveformFeedListener() = default;
    virtual void waveformDidUpdate(const QList<double>& levels, bool live, bool animated) = 0;
};
