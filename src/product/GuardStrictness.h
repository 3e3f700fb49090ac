#pragma once
// How much rewording the meaning guard of the cleanup step accepts.
#include "core/EnumTable.h"

enum class GuardStrictness { loose, normal, strict };

struct GuardStrictnessRow {
    GuardStrictness value;
    QStringView raw;
    QStringView title;
    double threshold; // stricter settings give smaller numbers
};

template <>
struct EnumTable<GuardStrictness> {
    static constexpr std::array<GuardStrictnessRow, 3> rows{{
        {GuardStrictness::loose, u"loose", u"Loose \u2014 allow more rewording", 0.5},
        {GuardStrictness::normal, u"normal", u"Normal", 0.35},
        {GuardStrictness::strict, u"strict", u"Strict \u2014 reject anything beyond filler removal", 0.22},
    }};
};
static_assert(enumRowsInDeclarationOrder<GuardStrictness>());

inline double threshold(GuardStrictness e)
{
    return enumRow(e).threshold;
}
