#pragma once
// One span of days whose counts are complete: copied once from the history
// or counted live by the tally.
#include <QString>
#include <optional>

struct UsageCoverage {
    enum class Source { history, tally };

    QString from; // day key of the first day
    std::optional<QString> to; // day key of the last day; none while counting goes on
    Source source = Source::tally;

    bool operator==(const UsageCoverage&) const = default;
};
