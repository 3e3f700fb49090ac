#pragma once
// One dictation's contribution to the usage tally: its day, its words and,
// when it was timed, its recording and processing time and spoken words.
#include <QString>
#include <optional>

struct UsageTallyDelta {
    struct Timed {
        double recordingSeconds = 0;
        double processingSeconds = 0;
        qint64 spokenWords = 0;
        bool operator==(const Timed&) const = default;
    };

    QString day; // a day key, "yyyy-MM-dd"
    qint64 words = 0;
    std::optional<Timed> timed;

    bool operator==(const UsageTallyDelta&) const = default;
};
