#pragma once
// One speaker-labelled piece of a meeting track as the relay stream hands it
// on: ids carry the track prefix ("mic:" or "app:"), times are milliseconds
// from the start of the track's audio. The relay gives no confidence; other
// sources of segments may.
#include <QString>
#include <cstdint>
#include <optional>

namespace MeetingSpeakerStreaming {

struct Segment {
    QString id;
    std::optional<QString> speakerID;
    QString text;
    std::int64_t startMilliseconds = 0;
    std::int64_t endMilliseconds = 0;
    std::optional<double> confidence;
    bool operator==(const Segment&) const = default;
};

}
