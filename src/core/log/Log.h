#pragma once
// The one process-wide log. Every line goes to the system log (syslog through
// the Qt logging category "com.vek.vorlentic" / "app") and, time-stamped, to
// the rotating log file. The caller never waits for the disk: the file write
// is queued on the log's own serial queue. Lines carry metadata only, never
// transcript text or keys.
#include "core/log/LogPlace.h"

#include <QString>
#include <functional>
#include <utility>

namespace Log {
// Decides where the file goes. Called once, when the first line is logged;
// set it before that (main() does, first thing). Without it the log uses the
// user's log folder.
void setPlaceResolver(std::function<LogPlace()> resolve);

void info(const QString& message);
void warn(const QString& message);
void error(const QString& message);

bool shortcutDiagnostics();
// The message is only built when "--diagnose-shortcuts" was given.
template <typename MakeMessage>
void shortcut(MakeMessage&& makeMessage)
{
    if (shortcutDiagnostics())
        info(std::forward<MakeMessage>(makeMessage)());
}

// Returns once every line queued before the call has been written.
void flush();
// Lines after this reach the system log only (used before a reset erases
// the log folder).
void stopFileWriting();

QString directoryPath();
QString filePath();
}
