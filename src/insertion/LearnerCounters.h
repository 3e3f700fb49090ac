#pragma once
// Snapshots of the hardware input counters that correction learning compares
// to tell whether the user has typed or clicked since a delivery. Counters
// wrap at 2^32; subtraction wraps with them.
#include <QtGlobal>

struct LearnerCounters {
    quint32 keyDown = 0;
    quint32 keyUp = 0;
    quint32 flagsChanged = 0;
    quint32 mouseDown = 0;
    quint32 mouseUp = 0;
    quint32 mouseDragged = 0;

    friend bool operator==(const LearnerCounters&, const LearnerCounters&) = default;
    friend LearnerCounters operator-(const LearnerCounters& a, const LearnerCounters& b)
    {
        return {quint32(a.keyDown - b.keyDown),           quint32(a.keyUp - b.keyUp),
                quint32(a.flagsChanged - b.flagsChanged), quint32(a.mouseDown - b.mouseDown),
                quint32(a.mouseUp - b.mouseUp),           quint32(a.mouseDragged - b.mouseDragged)};
    }
};
