#pragma once
// `--mic [SECONDS]`: opens the real microphone for a few seconds and reports
// whether audio levels arrive. Status 0 when the capture ran, 1 when it could
// not start (the reason on standard error), 64 for a duration out of range.
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>

class Clock;

namespace MicCommand {

// The longest probe: the duration is an argument, checked where it is read.
inline constexpr std::chrono::hours longest{1};

// The first argument read as seconds; 3 s when there is none or it does not
// read as a finite number; nothing when it is a number out of range (below 0
// or above an hour), which the command refuses as a usage error.
std::optional<std::chrono::nanoseconds> duration(const QStringList& arguments);

struct Environment {
    std::function<void(const QString&)> out;
    std::function<void(const QString&)> err;
    Clock* clock = nullptr; // null: LiveClock::shared()
};

int run(const QStringList& arguments, const Environment& environment);
int runOnStandardStreams(const QStringList& arguments);

}
