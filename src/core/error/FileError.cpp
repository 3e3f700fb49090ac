#include "core/error/FileError.h"

FileError::FileError(Kind kind, QString description)
    : AppError(QStringLiteral("file"), rawValue(kind), description, description)
    , m_kind(kind)
{
}
