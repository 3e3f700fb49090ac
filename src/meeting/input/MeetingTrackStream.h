#pragma once
// What a meeting audio input feeds: the track's speaker stream. The input
// drives it from its own queue only, so an implementation sees its calls in
// order and never concurrently; each call must return at once.
#include <QByteArray>

class MeetingTrackStream {
public:
    virtual ~MeetingTrackStream() = default;

    // 16-bit mono samples at 16,000 Hz, machine byte order.
    virtual void append(const QByteArray& pcm) = 0;
    // No more audio: the stream finalises what it has.
    virtual void finish() = 0;
    // Ends without a result.
    virtual void cancel() = 0;
    // Ends early; what was already transcribed comes back as a partial result.
    virtual void interrupt() = 0;
};
