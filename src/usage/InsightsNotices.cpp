#include "usage/InsightsNotices.h"

#include "usage/InsightsCopy.h"

namespace InsightsNotices {

QList<Notice> make(const UsageTally::Status& status, bool keepUsageStatistics)
{
    QList<Notice> notices;
    switch (status.kind) {
    case UsageTally::Status::Kind::ok:
        break;
    case UsageTally::Status::Kind::recovered:
        notices.append({InsightsCopy::tallyRecovered(), true});
        break;
    case UsageTally::Status::Kind::readOnly:
        notices.append({InsightsCopy::tallyReadOnly(), true});
        break;
    case UsageTally::Status::Kind::memoryOnly:
        notices.append({InsightsCopy::tallyMemoryOnly(), true});
        break;
    }
    if (!keepUsageStatistics)
        notices.append({InsightsCopy::tallyOff(), false});
    return notices;
}

}
