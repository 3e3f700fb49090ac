#pragma once
// What /proc tells of one process: its parent, whether it is still running
// (a zombie has ended), when it started and its executable. The start time
// is computed from the boot time and the process's start tick, so it is the
// same at every read: it tells a relaunched process from the one that had
// the same id before.
#include <QDateTime>
#include <QString>
#include <optional>

struct ProcProcessInfo {
    qint32 processID = 0;
    qint32 parentProcessID = 0;
    bool ended = false;
    QDateTime launchDate;
    // Symbolic links resolved; empty when not readable (another user's process).
    QString executable;
    // The kernel's short command name.
    QString command;

    // Absent when no such process exists.
    static std::optional<ProcProcessInfo> read(qint32 processID, const QString& procRoot = QStringLiteral("/proc"));
};
