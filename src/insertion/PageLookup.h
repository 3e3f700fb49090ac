#pragma once
// The outcome of looking for the web page that holds a field.
#include <QString>
#include <optional>

namespace TextInserter {
struct PageLookup {
    enum class Kind { found, none, unknown };
    Kind kind = Kind::unknown;
    // For `found`: the page's address, absent when it has none.
    std::optional<QString> address;

    static PageLookup found(std::optional<QString> address) { return {Kind::found, std::move(address)}; }
    static PageLookup none() { return {Kind::none, {}}; }
    static PageLookup unknown() { return {Kind::unknown, {}}; }
    friend bool operator==(const PageLookup&, const PageLookup&) = default;
};
}
