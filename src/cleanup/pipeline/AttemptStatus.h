#pragma once
// How one model attempt at a section ended; `notRun` also means "still
// pending" while a section's race runs.
#include <QString>

namespace LongTextProcessing {
enum class Status { accepted, rejected, failed, cancelled, notRun };

// The case name, as reports and log lines spell it.
inline QString rawValue(Status status)
{
    switch (status) {
    case Status::accepted:
        return QStringLiteral("accepted");
    case Status::rejected:
        return QStringLiteral("rejected");
    case Status::failed:
        return QStringLiteral("failed");
    case Status::cancelled:
        return QStringLiteral("cancelled");
    case Status::notRun:
        break;
    }
    return QStringLiteral("notRun");
}
}
