#include "platform/linux/X11ServerTime.h"

#include <algorithm>

quint64 X11ServerTime::toUptimeNs(quint32 serverMs, quint64 receivedUptimeNs)
{
    quint64 cycle = m_wraps;
    if (!m_last) {
        m_last = serverMs;
    } else if (quint32(serverMs - *m_last) < 0x80000000u) {
        // Forward in time; passing zero is the counter starting over.
        if (serverMs < *m_last)
            cycle = ++m_wraps;
        m_last = serverMs;
    } else if (serverMs > *m_last && cycle > 0) {
        // An overtaken event from before the last wrap.
        --cycle;
    }
    const qint64 extended = qint64((cycle << 32) | serverMs);
    const qint64 receivedMs = qint64(receivedUptimeNs / 1000000ull);
    const qint64 offset = receivedMs - extended;
    if (!m_offsetMs || offset < *m_offsetMs)
        m_offsetMs = offset;
    const qint64 uptimeMs = std::max<qint64>(0, extended + *m_offsetMs);
    return std::min(quint64(uptimeMs) * 1000000ull, receivedUptimeNs);
}
