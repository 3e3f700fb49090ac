#pragma once
// Where the dictated text goes, from the target application's identifier
// (the reverse-domain identifiers the platform layer reports): the register
// of the cleanup, literal mode for code and terminals, one style line per
// category in the prompt.
#include "core/EnumTable.h"

#include <QString>
#include <optional>

enum class AppCategory { chat, aiAssistant, email, code, terminal, docs, other };

struct AppCategoryRow {
    AppCategory value;
    QStringView raw;
    QStringView title;
    bool isLiteral;
    bool capitalizesSentences;
};

template <>
struct EnumTable<AppCategory> {
    static constexpr std::array<AppCategoryRow, 7> rows{{
        {AppCategory::chat, u"chat", u"Chat", false, true},
        {AppCategory::aiAssistant, u"aiAssistant", u"AI assistant", false, true},
        {AppCategory::email, u"email", u"Email", false, true},
        {AppCategory::code, u"code", u"Code", true, true},
        {AppCategory::terminal, u"terminal", u"Terminal", true, false},
        {AppCategory::docs, u"docs", u"Docs", false, true},
        {AppCategory::other, u"other", u"Other", false, true},
    }};
};
static_assert(enumRowsInDeclarationOrder<AppCategory>());

namespace AppCategories {
// Never fails: an absent, empty or unknown identifier is `other`.
AppCategory fromBundleID(const std::optional<QString>& bundleID);
inline bool isLiteral(AppCategory c)
{
    return enumRow(c).isLiteral;
}
inline bool capitalizesSentences(AppCategory c)
{
    return enumRow(c).capitalizesSentences;
}
// The category's line of the style text (the override when set), empty
// when it has none.
QString styleLine(AppCategory c);
}
