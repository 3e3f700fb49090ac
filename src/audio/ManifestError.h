#pragma once
// A saved recording's "manifest.json" that cannot be read back: the user
// sees one sentence, the description says which key or value is wrong.
#include "core/EnumTable.h"
#include "core/error/AppError.h"

class ManifestError : public AppError {
public:
    enum class Kind {
        // Not JSON, or not an object at the top.
        malformed,
        missingKey,
        wrongType,
        dateOutOfRange,
    };

    // `detail`: what was wrong ("missing key \"id\"").
    ManifestError(Kind kind, const QString& detail);

    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

struct ManifestErrorKindRow {
    ManifestError::Kind value;
    QStringView raw;
};

template <>
struct EnumTable<ManifestError::Kind> {
    static constexpr std::array<ManifestErrorKindRow, 4> rows{{
        {ManifestError::Kind::malformed, u"malformed"},
        {ManifestError::Kind::missingKey, u"missingKey"},
        {ManifestError::Kind::wrongType, u"wrongType"},
        {ManifestError::Kind::dateOutOfRange, u"dateOutOfRange"},
    }};
};
static_assert(enumRowsInDeclarationOrder<ManifestError::Kind>());
