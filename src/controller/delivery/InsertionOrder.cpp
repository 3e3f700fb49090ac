#include "controller/delivery/InsertionOrder.h"

#include <algorithm>

void InsertionOrder::noteInsertion(qint32 pid, int sequence)
{
    m_sequenceByPID.insert(pid, std::max(lastTyped(pid), sequence));
}

bool InsertionOrder::isOvertaken(int sequence, std::optional<qint32> pid) const
{
    return pid && sequence < lastTyped(*pid);
}

std::vector<InsertionOrder::Earlier> InsertionOrder::toWaitFor(const std::vector<Earlier>& unsettled,
                                                               std::optional<qint32> pid) const
{
    std::vector<Earlier> result;
    for (const Earlier& earlier : unsettled) {
        const bool sameProcess = earlier.processIdentifier && pid && *earlier.processIdentifier == *pid;
        if (!earlier.overtaken || (sameProcess && earlier.sequence >= lastTyped(*pid)))
            result.push_back(earlier);
    }
    return result;
}
