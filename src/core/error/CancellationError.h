#pragma once
#include "core/error/AppError.h"

// Thrown where a cancelled task stops. Callers treat it as "nothing to
// report", never as a failure shown to the user.
class CancellationError : public AppError {
public:
    CancellationError()
        : AppError(QStringLiteral("cancellation"), QStringLiteral("cancelled"),
                   QStringLiteral("The operation was cancelled."))
    {
    }
};
