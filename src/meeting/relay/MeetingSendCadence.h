#pragma once
// The send clock of a meeting relay stream: frames follow the audio's own
// clock (one 3,200-byte frame per 100 ms), and a stream that fell behind
// (audio buffered while it authorised and connected, or after a stall)
// catches up at one frame per 85 ms, never in a burst. Times are uptime
// nanoseconds.
#include <chrono>
#include <cstdint>
#include <optional>

namespace MeetingSpeakerStreaming {

struct SendCadence {
    static constexpr std::int64_t nanosecondsPerByte = 31'250;
    static constexpr std::chrono::nanoseconds catchUpMargin = std::chrono::milliseconds(15);

    // Before this the next frame must not go out.
    std::optional<std::chrono::nanoseconds> deadline;
    // Where the audio's own clock says the next frame is due.
    std::optional<std::chrono::nanoseconds> idealDeadline;

    // The first full frame is buffered at `now`: the ideal clock starts here.
    void prepare(std::chrono::nanoseconds now)
    {
        if (!idealDeadline)
            idealDeadline = now;
    }

    void didSend(std::int64_t bytes, std::chrono::nanoseconds now)
    {
        const std::chrono::nanoseconds duration(bytes * nanosecondsPerByte);
        const auto ideal = idealDeadline.value_or(now) + duration;
        idealDeadline = ideal;
        deadline = std::max(ideal, now + duration - std::min(duration, std::chrono::nanoseconds(catchUpMargin)));
    }
};

}
