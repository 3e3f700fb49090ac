#include "core/async/CancellationToken.h"

#include "core/error/CancellationError.h"

void CancellationToken::throwIfCancelled() const
{
    if (isCancelled())
        throw CancellationError();
}

CancellationRegistration CancellationToken::onCancel(std::function<void()> callback) const
{
    if (!m_token.stop_possible())
        return {};
    return CancellationRegistration(
        std::make_unique<std::stop_callback<std::function<void()>>>(m_token, std::move(callback)));
}
