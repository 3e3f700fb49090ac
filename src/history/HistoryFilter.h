#pragma once
// The pure rules every view of saved dictations shares: translations,
// search, when the recognised text is worth showing, and local days.
#include "history/HistoryDayGroup.h"
#include "history/HistoryItem.h"

#include <QList>
#include <QString>
#include <QTimeZone>

namespace HistoryFilter {

// The mode begins with "translate" (with or without a target behind it).
bool isTranslation(const HistoryItem& item);

// The trimmed query is found in the text, the recognised text or the
// application name, ignoring case and accents ("cafe" finds "Café"). The
// query is one string, not words; a blank query matches every item.
bool matches(const HistoryItem& item, const QString& query);

// The recognised text, trimmed, is not empty and differs from the trimmed
// delivered text (canonically equivalent texts are equal).
bool showsOriginal(const HistoryItem& item);

// The items (store order, oldest first) in blocks of one local day in
// `zone`, newest day first, each block newest first. Days follow local
// midnight, so a 23- or 25-hour day is one block.
QList<HistoryDayGroup> dayGroups(const QList<HistoryItem>& items, const QTimeZone& zone);

// The start of the local day of `moment` in `zone`.
QDateTime startOfDay(const QDateTime& moment, const QTimeZone& zone);

}
