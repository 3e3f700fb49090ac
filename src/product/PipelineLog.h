#pragma once
// The log of the cleanup pipeline and of the model calls it makes: INFO lines
// of the application log while the switch is on (it is by default).
// Command-line tools and benchmarks turn it off to keep their output and
// timings clean. An observer, when set, sees every line that is written
// (benchmarks and tests read the lines through it).
#include <QString>
#include <functional>

namespace PipelineLog {
void info(const QString& line);
bool enabled();
void setEnabled(bool on);
// Called with each line written while the switch is on, on the writing thread.
void setObserver(std::function<void(const QString&)> observer);
}
