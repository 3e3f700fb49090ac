#pragma once
// The word a phase-timing value prints as in the "Phase timing" line: its own
// `word` column where the table has one, else its raw value.
#include "core/EnumTable.h"

template <TabledEnum E>
QString phaseWord(E value)
{
    if constexpr (requires { EnumTable<E>::rows[0].word; })
        return enumRow(value).word.toString();
    else
        return rawValue(value);
}
