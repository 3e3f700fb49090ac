#include "audio/ManifestError.h"

ManifestError::ManifestError(Kind kind, const QString& detail)
    : AppError(QStringLiteral("manifest"), rawValue(kind), QStringLiteral("manifest: ") + detail,
               QStringLiteral("The saved recording could not be read."))
    , m_kind(kind)
{
}
