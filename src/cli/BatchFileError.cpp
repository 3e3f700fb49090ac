#include "cli/BatchFileError.h"

BatchFileError::BatchFileError(Kind kind, const QString& description)
    : AppError(QStringLiteral("batchFile"), rawValue(kind), description)
    , m_kind(kind)
{
}
