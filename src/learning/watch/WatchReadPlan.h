#pragma once
// How much of a field to read: all of it when it has at most `limit`
// UTF-16 units, or one range of it.
#include <variant>

struct WatchReadPlan {
    struct Whole {
        int limit = 0;
        friend bool operator==(const Whole&, const Whole&) = default;
    };
    struct Range {
        int location = 0;
        int length = 0;
        friend bool operator==(const Range&, const Range&) = default;
    };
    std::variant<Whole, Range> value;

    static WatchReadPlan whole(int limit) { return {Whole{limit}}; }
    static WatchReadPlan range(int location, int length) { return {Range{location, length}}; }
    bool isWhole() const { return std::holds_alternative<Whole>(value); }
    friend bool operator==(const WatchReadPlan&, const WatchReadPlan&) = default;
};
