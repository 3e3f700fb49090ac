#pragma once
// How dictated text reaches the focused field. `automatic` is stored as
// "auto" (the case cannot carry that name in C++).
#include "core/EnumTable.h"

enum class InsertionMethod { automatic, paste };

struct InsertionMethodRow {
    InsertionMethod value;
    QStringView raw;
    QStringView title;
};

template <>
struct EnumTable<InsertionMethod> {
    static constexpr std::array<InsertionMethodRow, 2> rows{{
        {InsertionMethod::automatic, u"auto", u"Auto \u2014 direct insert in native apps, paste elsewhere"},
        {InsertionMethod::paste, u"paste", u"Always paste (\u2318V, clipboard restored afterwards)"},
    }};
};
static_assert(enumRowsInDeclarationOrder<InsertionMethod>());
