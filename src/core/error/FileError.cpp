#include "core/error/FileError.h"

FileError::FileError(Kind kind, QString description)
    : AppError(QStringLiteral("file"), rawValue(kind), std::move(description),
               QStringLiteral("A file could not be saved."))
    , m_kind(kind)
{
}
