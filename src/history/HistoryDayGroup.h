#pragma once
// One day block of the history page: the items of one local day.
#include "history/HistoryItem.h"

#include <QDateTime>
#include <QList>

struct HistoryDayGroup {
    QDateTime day; // the start of the local day; the group's identity
    QList<HistoryItem> items; // newest first

    bool operator==(const HistoryDayGroup&) const = default;
};
