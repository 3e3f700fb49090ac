#pragma once
// Text read from a watched field: where it starts in the field (UTF-16) and
// the field's length when known.
#include <QString>
#include <optional>

struct WatchRead {
    QString text;
    int location = 0;
    std::optional<int> total;

    friend bool operator==(const WatchRead&, const WatchRead&) = default;
};
