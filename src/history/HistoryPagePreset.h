#pragma once
// A state in which the history page opens (snapshot and fixture runs);
// none means the live page state.
#include "history/HistoryPageModel.h"

#include <QSet>
#include <QString>

struct HistoryPagePreset {
    HistoryPageModel::Filter filter = HistoryPageModel::Filter::all;
    QString query; // applied at once
    QSet<QString> showingWhatYouSaid; // item ids whose "What you said" is open
    QSet<QString> expanded; // item ids shown in full
    QSet<QString> revealingActions; // item ids whose actions show without hovering

    bool operator==(const HistoryPagePreset&) const = default;
};
