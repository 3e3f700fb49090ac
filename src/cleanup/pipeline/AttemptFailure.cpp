#include "cleanup/pipeline/AttemptFailure.h"

#include "cleanup/pipeline/DeadlineExceeded.h"
#include "core/error/CancellationError.h"
#include "net/NetworkError.h"

namespace LongTextProcessing {

bool isCancellation(std::exception_ptr error, const CancellationToken& token)
{
    if (token.isCancelled())
        return true;
    try {
        std::rethrow_exception(error);
    } catch (const CancellationError&) {
        return true;
    } catch (...) {
        return false;
    }
}

QString describe(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const AppError& e) {
        return e.userText();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("The model request failed");
    }
}

Attempt failure(std::exception_ptr error, const CancellationToken& token)
{
    Attempt attempt;
    if (isCancellation(error, token)) {
        attempt.status = Status::cancelled;
        return attempt;
    }
    attempt.status = Status::failed;
    bool deadline = false;
    try {
        std::rethrow_exception(error);
    } catch (const DeadlineExceeded&) {
        deadline = true;
    } catch (...) {
    }
    attempt.reason = deadline ? QStringLiteral("timeout") : QStringLiteral("provider-error");
    attempt.error = describe(error);
    return attempt;
}

bool isRetryableProviderError(std::exception_ptr error, const CancellationToken& token)
{
    if (isCancellation(error, token))
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const DeadlineExceeded&) {
        return false;
    } catch (const NetworkError& e) {
        return e.kind() != NetworkError::Kind::timedOut;
    } catch (...) {
        return true;
    }
}

}
