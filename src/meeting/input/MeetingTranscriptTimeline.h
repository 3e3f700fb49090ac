#pragma once
// Merges the speaker segments of a meeting's tracks into one list of turns,
// in the order the segments began on the meeting's clock. A track's segment
// times count from the start of that track's audio, so each track brings its
// `origin` (uptime seconds of its first sample) to place them.
//
// Written over the segment and turn types as template parameters so that it
// depends on nothing but their fields: a segment has `id`, `speakerID`,
// `text` and `startMilliseconds`; a turn is made as {id, speakerID, text}.
// Segment ids carry their track's name as a prefix, so turns of different
// tracks never share an id.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace MeetingTranscriptTimeline {

template <typename Segment>
struct Track {
    double origin = 0;
    std::vector<Segment> segments;
};

template <typename Turn, typename Segment>
std::vector<Turn> turns(const std::vector<Track<Segment>>& tracks)
{
    struct Entry {
        double time;
        std::size_t track;
        const Segment* segment;
    };
    std::vector<Entry> entries;
    for (std::size_t position = 0; position < tracks.size(); ++position) {
        for (const Segment& segment : tracks[position].segments)
            entries.push_back(
                {tracks[position].origin + double(segment.startMilliseconds) / 1000.0, position, &segment});
    }
    // Equal times keep the listed track order, then the ids' text order, so
    // the result never depends on the order in which segments arrived.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.time != b.time)
            return a.time < b.time;
        if (a.track != b.track)
            return a.track < b.track;
        return a.segment->id < b.segment->id;
    });
    std::vector<Turn> result;
    result.reserve(entries.size());
    for (const Entry& entry : entries)
        result.push_back(Turn{entry.segment->id, entry.segment->speakerID, entry.segment->text});
    return result;
}

}
