#pragma once
// A pattern that does not compile, or a replacement template that names a
// group the pattern does not have (a fault of the program's own patterns or
// of a user's replacement rule), or a matcher ICU could not make.
#include "core/EnumTable.h"
#include "core/error/AppError.h"

class RegexError : public AppError {
public:
    enum class Kind {
        invalidPattern,
        invalidTemplate,
        // ICU could not make a matcher (out of memory).
        matcherFailed,
    };

    RegexError(Kind kind, const QString& description);

    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

struct RegexErrorKindRow {
    RegexError::Kind value;
    QStringView raw;
};

template <>
struct EnumTable<RegexError::Kind> {
    static constexpr std::array<RegexErrorKindRow, 3> rows{{
        {RegexError::Kind::invalidPattern, u"invalidPattern"},
        {RegexError::Kind::invalidTemplate, u"invalidTemplate"},
        {RegexError::Kind::matcherFailed, u"matcherFailed"},
    }};
};
static_assert(enumRowsInDeclarationOrder<RegexError::Kind>());
