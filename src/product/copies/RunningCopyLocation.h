#pragma once
// Where the running executable lives: an installed location (/usr, /opt,
// ~/.local/bin, ~/Applications), a temporary mount (a self-mounting bundle
// run straight from a download), a mounted disk image, or anywhere else (a
// build folder, Downloads, another volume).
#include "core/EnumTable.h"

#include <QString>

enum class RunningCopyLocation { applications, translocated, diskImage, elsewhere };

namespace RunningCopyLocations {
inline bool isRecommended(RunningCopyLocation location)
{
    return location == RunningCopyLocation::applications;
}
QString name(RunningCopyLocation location);
}

struct RunningCopyLocationRow {
    RunningCopyLocation value;
    QStringView raw;
};

template <>
struct EnumTable<RunningCopyLocation> {
    static constexpr std::array<RunningCopyLocationRow, 4> rows{{
        {RunningCopyLocation::applications, u"applications"},
        {RunningCopyLocation::translocated, u"translocated"},
        {RunningCopyLocation::diskImage, u"diskImage"},
        {RunningCopyLocation::elsewhere, u"elsewhere"},
    }};
};
static_assert(enumRowsInDeclarationOrder<RunningCopyLocation>());
