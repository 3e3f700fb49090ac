#pragma once
// The wall-clock marks of one dictation and the millisecond summary its
// success log line carries; `releaseToTypedMs` is what the status line, the
// history entry and the usage tally record. Main thread only, with its job.
#include <QDateTime>
#include <QString>
#include <optional>

struct SessionTimings {
    QDateTime keyDown; // the key press (when the job's timings are made)
    std::optional<QDateTime> audioStarted;
    std::optional<QDateTime> firstPartial;
    std::optional<QDateTime> keyUp; // the recording stopped, or a saved recording was replayed
    std::optional<QDateTime> transcript; // the final transcript arrived
    std::optional<QDateTime> cleaned;
    std::optional<QDateTime> inserted;

    // "hold=1830ms audioStart=42ms firstPartial=610ms release→transcript=380ms
    // cleanup=540ms insert=95ms release→typed=1015ms"; a mark that never
    // happened shows "–" (an en dash) in its places.
    QString summary() const;
    // From keyUp to inserted, truncated; 0 when either is missing.
    qint64 releaseToTypedMs() const;
};
