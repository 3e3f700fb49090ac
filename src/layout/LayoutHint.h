#pragma once
// The layout note of a full-rewrite request: how the speaker laid the
// message out (ordinal list, announced count, task run, letter, topic
// change), fenced by tags, and the check that a reply did not copy it.
#include "layout/LayoutIntentResult.h"
#include "layout/LayoutPreference.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace LayoutHint {
struct Hint {
    // The labels of the note's lines joined by "+"; absent without a note.
    std::optional<QString> kind;
    QString suffix;
    bool operator==(const Hint&) const = default;
};

// What the note depends on besides the intent: the run's switches and the
// request's context, as cleanup (above layout) knows them.
struct Request {
    bool layoutHint = false; // the run's switch, off for dictation
    bool hasFirstRewriteClient = false;
    bool fullRewrite = false;
    bool literalCategory = false; // code and terminal applications
    bool otherCategory = false; // the only category that gets the letter line
    bool continuesSentence = false;
    int sections = 1;
    LayoutPreference::Request preference;
};

extern const QString opening;
extern const QString closing;
extern const QString firstSentence;
extern const QString letterLine;
extern const QString topicShiftLine;
const QStringList& sentinels();

QString ordinalLine(int count);
QString countedLine(int count);
QString taskLine(int count);

Hint make(const std::optional<LayoutIntent::Result>& intent, const Request& request);
// The first sentinel the candidate holds more often than the raw text.
std::optional<QString> introducedSentinel(const QString& raw, const QString& candidate);
}
