#pragma once
// A figure of the insights as it travels from the model to the views: a
// number with its English unit word, written compact ("8.4K") from 1,000 on
// when `compact` is set.
#include <QString>

struct InsightsNumber {
    double value = 0; // shown as a whole number
    QString unit; // "words", "hr", "min", "sec", "wpm", "day", "days"
    bool compact = false;

    bool operator==(const InsightsNumber&) const = default;
};
