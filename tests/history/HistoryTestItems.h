#pragma once
// Items for the history tests: one dictation with a chosen id, date, texts
// and mode.
#include "history/HistoryItem.h"

#include <QDateTime>
#include <QString>

inline HistoryItem historyItem(const QString& id, const QString& text = QStringLiteral("Hello there."),
                               const QString& mode = QStringLiteral("clean"),
                               const QDateTime& date = QDateTime::fromSecsSinceEpoch(1760000000, Qt::UTC),
                               const QString& raw = QStringLiteral("hello there"))
{
    HistoryItem item;
    item.id = id;
    item.date = date;
    item.raw = raw;
    item.text = text;
    item.mode = mode;
    item.engine = QStringLiteral("openai");
    item.app = QStringLiteral("Notes");
    item.seconds = 2.5;
    item.latencyMs = 140;
    return item;
}
