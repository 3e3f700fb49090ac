#pragma once
// The owning side of a cancellation. A source made from a parent token is
// cancelled together with the parent (but cancelling it leaves the parent
// alone), which is how a race or a deadline cancels one child only.
#include "core/async/CancellationToken.h"

#include <stop_token>

class CancellationSource {
public:
    CancellationSource() = default;
    explicit CancellationSource(const CancellationToken& parent);
    CancellationSource(CancellationSource&&) noexcept = default;
    CancellationSource& operator=(CancellationSource&&) noexcept = default;

    CancellationToken token() const { return CancellationToken(m_source.get_token()); }
    // Thread-safe; the first call runs the token's callbacks on this thread.
    void cancel() { m_source.request_stop(); }
    bool isCancelled() const { return m_source.stop_requested(); }

private:
    std::stop_source m_source;
    CancellationRegistration m_parentLink;
};
