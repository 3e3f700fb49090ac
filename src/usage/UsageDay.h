#pragma once
// The usage counts of one calendar day; a day without an entry counts as
// all zeros.
#include <QtGlobal>

struct UsageDay {
    qint64 dictations = 0;
    qint64 words = 0; // of the delivered texts
    double recordingSeconds = 0; // of the timed dictations
    double processingSeconds = 0; // key release to typed text, timed dictations
    qint64 timedDictations = 0;
    qint64 timedWords = 0; // delivered words of the timed dictations
    qint64 spokenWords = 0; // raw-transcript words of the timed dictations

    bool operator==(const UsageDay&) const = default;
};
