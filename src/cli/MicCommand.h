#pragma once
// `--mic [SECONDS]`: opens the real microphone for a few seconds and reports
// whether audio levels arrive. Status 0 when the capture ran, 1 when it could
// not start (the reason on standard error).
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>

class Clock;

namespace MicCommand {

// The first argument read as seconds; 3 s when there is none or it does not
// read as a finite number.
std::chrono::nanoseconds duration(const QStringList& arguments);

struct Environment {
    std::function<void(const QString&)> out;
    std::function<void(const QString&)> err;
    Clock* clock = nullptr; // null: LiveClock::shared()
};

int run(const QStringList& arguments, const Environment& environment);
int runOnStandardStreams(const QStringList& arguments);

}
