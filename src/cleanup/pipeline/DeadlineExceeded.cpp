#include "cleanup/pipeline/DeadlineExceeded.h"

namespace {
QString describe(double seconds)
{
    return QStringLiteral("The model did not answer within ") + QString::asprintf("%.1f", seconds)
        + QStringLiteral(" s");
}
}

DeadlineExceeded::DeadlineExceeded(double seconds)
    : AppError(QStringLiteral("cleanup"), QStringLiteral("deadlineExceeded"), describe(seconds))
    , m_seconds(seconds)
{
}
