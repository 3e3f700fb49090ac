#pragma once
// The one pattern behind every closed enumeration with text raw values: an
// `enum class` plus a specialisation of EnumTable<E> whose `rows` array holds,
// in declaration order, one row per case with its `value`, its stored `raw`
// text and its titles and derived values. The generic functions below read
// that table; each enumeration's header adds named accessors for its own
// columns.
#include <QString>
#include <QStringView>
#include <array>
#include <cstddef>
#include <optional>
#include <vector>

template <typename E>
struct EnumTable;

template <typename E>
concept TabledEnum = requires
{
    EnumTable<E>::rows;
    EnumTable<E>::rows[0].raw;
};

template <TabledEnum E>
constexpr bool enumRowsInDeclarationOrder()
{
    for (std::size_t i = 0; i < EnumTable<E>::rows.size(); ++i) {
        if (EnumTable<E>::rows[i].value != static_cast<E>(i))
            return false;
    }
    return true;
}

template <TabledEnum E>
constexpr const auto& enumRow(E value)
{
    return EnumTable<E>::rows[static_cast<std::size_t>(value)];
}

// Exact, case-sensitive match of the stored text.
template <TabledEnum E>
std::optional<E> fromRaw(QStringView raw)
{
    for (const auto& row : EnumTable<E>::rows) {
        if (row.raw == raw)
            return row.value;
    }
    return std::nullopt;
}

template <TabledEnum E>
QString rawValue(E value)
{
    return enumRow(value).raw.toString();
}

template <TabledEnum E>
requires requires
{
    EnumTable<E>::rows[0].title;
}
QString title(E value)
{
    return enumRow(value).title.toString();
}

// Only enumerations that are offered to the user (they have titles) list
// their cases.
template <TabledEnum E>
requires requires
{
    EnumTable<E>::rows[0].title;
}
std::vector<E> allCases()
{
    std::vector<E> cases;
    for (const auto& row : EnumTable<E>::rows)
        cases.push_back(row.value);
    return cases;
}
