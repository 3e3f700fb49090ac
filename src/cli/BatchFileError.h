#pragma once
// A `--cleanup-batch` file that is not JSON at all. JSON of the wrong shape
// is no error here: the reader says what shape it expects.
#include "core/EnumTable.h"
#include "core/error/AppError.h"

class BatchFileError : public AppError {
public:
    enum class Kind { invalidJSON };

    // `description`: the JSON reader's message.
    BatchFileError(Kind kind, const QString& description);

    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

struct BatchFileErrorKindRow {
    BatchFileError::Kind value;
    QStringView raw;
};

template <>
struct EnumTable<BatchFileError::Kind> {
    static constexpr std::array<BatchFileErrorKindRow, 1> rows{{
        {BatchFileError::Kind::invalidJSON, u"invalidJSON"},
    }};
};
static_assert(enumRowsInDeclarationOrder<BatchFileError::Kind>());
