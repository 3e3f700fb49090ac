#pragma once
// Turns the X server's event times (milliseconds in 32 bits, wrapping every
// 49.7 days) into the uptime clock. The server's clock and ours tick at the
// same rate but from different origins: the smallest difference seen between
// an event's arrival and its server time is the least delayed one, and is
// kept as the offset between the two clocks.
#include <QtGlobal>
#include <optional>

class X11ServerTime {
public:
    // The uptime (nanoseconds) of an event stamped `serverMs`, received at
    // `receivedUptimeNs`. Never later than its arrival.
    quint64 toUptimeNs(quint32 serverMs, quint64 receivedUptimeNs);

private:
    quint64 m_wraps = 0;
    std::optional<quint32> m_last;
    std::optional<qint64> m_offsetMs;
};
