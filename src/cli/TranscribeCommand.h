#pragma once
// `--transcribe file [options]`: feeds an audio file through the production
// speech-to-text path as a live dictation would (the durable session with its
// recording archive, sections, failover and optional recovery), paced by a
// timer instead of a microphone. Prints progress lines and then a JSON report
// with sorted keys, so the reliability of the path can be measured from the
// command line.
//
// Status 0 when a transcript was delivered and the report produced; 1 when
// the transcription failed (the reason also on standard error) or the report
// could not be written; 64 for a usage error.
#include "cli/TranscribeOptions.h"
#include "core/time/Clock.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>

class Clock;
class Settings;

namespace TranscribeCommand {

struct Pacing {
    std::chrono::milliseconds interval;
    QString name;
    double deadlineFactor;
};
Pacing pacing(bool realTime);
// The longest the command waits for a result.
Clock::Duration deadline(bool realTime, Clock::Duration audio);

struct Environment {
    std::function<void(const QString&)> out;
    std::function<void(const QString&)> err;
    Settings* settings = nullptr; // null: Settings::shared()
    QHash<QString, QString> environment; // VRL_ARCHIVE_ROOT and HOME
    Clock* clock = nullptr; // null: LiveClock::shared()
};

// `arguments`: the words after the command word. Runs the main event loop
// until the result, the deadline or a failure.
int run(const QStringList& arguments, const Environment& environment);

// The runner registered with the dispatcher.
int runOnStandardStreams(const QStringList& arguments);

}
