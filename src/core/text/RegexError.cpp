#include "core/text/RegexError.h"

RegexError::RegexError(Kind kind, const QString& description)
    : AppError(QStringLiteral("regex"), rawValue(kind), description)
    , m_kind(kind)
{
}
