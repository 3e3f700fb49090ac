#pragma once
// Which words the dictionary list shows: all of them, the ones added by hand,
// or the learned ones. Routing carries it so that another page can open the
// dictionary on its learned words.
#include "core/EnumTable.h"

enum class DictionaryFilter { all, manual, learned };

struct DictionaryFilterRow {
    DictionaryFilter value;
    QStringView raw;
};

template <>
struct EnumTable<DictionaryFilter> {
    static constexpr std::array<DictionaryFilterRow, 3> rows{{
        {DictionaryFilter::all, u"all"},
        {DictionaryFilter::manual, u"manual"},
        {DictionaryFilter::learned, u"learned"},
    }};
};
static_assert(enumRowsInDeclarationOrder<DictionaryFilter>());
