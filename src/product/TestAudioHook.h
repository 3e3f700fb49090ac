#pragma once
// The log-folder switch of the test-audio hook: any run can send its log to a
// chosen folder through VORLENTIC_LOG_DIR. (The audio side of the hook lives
// with the audio capture.)
#include <QHash>
#include <QString>
#include <optional>

namespace TestAudioHook {

inline constexpr char logDirectoryVariable[] = "VORLENTIC_LOG_DIR";

// The variable's folder in clean absolute form, or nothing when it is missing,
// blank or relative (an application started by the system runs in "/", so a
// relative folder would land somewhere unexpected). A leading "~" is the
// user's home folder.
std::optional<QString> logDirectory(const QHash<QString, QString>& environment);

}
