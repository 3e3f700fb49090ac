#include "cleanup/pipeline/DeadlineExceeded.h"

namespace {
QString describe(Clock::Duration deadline)
{
    return QStringLiteral("The model did not answer within ")
        + QString::asprintf("%.1f", std::chrono::duration<double>(deadline).count()) + QStringLiteral(" s");
}
}

DeadlineExceeded::DeadlineExceeded(Clock::Duration deadline)
    : AppError(QStringLiteral("cleanup"), QStringLiteral("deadlineExceeded"), describe(deadline))
    , m_deadline(deadline)
{
}
