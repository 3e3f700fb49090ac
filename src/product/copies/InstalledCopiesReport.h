#pragma once
// The running copy, where it lives, and every other existing copy, sorted by path.
#include "product/copies/InstalledCopy.h"
#include "product/copies/RunningCopyLocation.h"

#include <QList>

struct InstalledCopiesReport {
    InstalledCopy running;
    RunningCopyLocation location = RunningCopyLocation::applications;
    QList<InstalledCopy> others;

    bool hasOtherCopies() const { return !others.isEmpty(); }
    bool needsAttention() const { return hasOtherCopies() || location != RunningCopyLocation::applications; }
    friend bool operator==(const InstalledCopiesReport&, const InstalledCopiesReport&) = default;
};
