#pragma once
// How one model attempt at a section ended; `notRun` also means "still
// pending" while a section's race runs.
#include "core/EnumTable.h"

#include <QString>

namespace LongTextProcessing {
enum class Status { accepted, rejected, failed, cancelled, notRun };

struct StatusRow {
    Status value;
    QStringView raw;
};
}

template <>
struct EnumTable<LongTextProcessing::Status> {
    using Status = LongTextProcessing::Status;
    static constexpr std::array<LongTextProcessing::StatusRow, 5> rows{{
        {Status::accepted, u"accepted"},
        {Status::rejected, u"rejected"},
        {Status::failed, u"failed"},
        {Status::cancelled, u"cancelled"},
        {Status::notRun, u"notRun"},
    }};
};
static_assert(enumRowsInDeclarationOrder<LongTextProcessing::Status>());

namespace LongTextProcessing {
// The case name, as reports and log lines spell it.
inline QString rawValue(Status status)
{
    return ::rawValue(status);
}
}
