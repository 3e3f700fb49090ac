#pragma once
// The notes under the insights when counting is off or the tally file is in
// trouble: at most two, the file's problem (a warning) first.
#include "usage/UsageTally.h"

#include <QList>
#include <QString>

namespace InsightsNotices {

struct Notice {
    QString text; // English
    bool warning = false; // a problem with the tally file
    bool operator==(const Notice&) const = default;
};

QList<Notice> make(const UsageTally::Status& status, bool keepUsageStatistics);

}
