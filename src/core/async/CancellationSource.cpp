#include "core/async/CancellationSource.h"

CancellationSource::CancellationSource(const CancellationToken& parent)
{
    // stop_source copies share one state, so the link may outlive a move of
    // this object.
    m_parentLink = parent.onCancel([source = m_source]() mutable { source.request_stop(); });
}
