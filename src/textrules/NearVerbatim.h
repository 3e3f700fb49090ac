#pragma once
// Whether a rewrite differs from the transcript only in ways that cannot
// change what was said: dropped hesitations and stutters, a few small
// function words, articles and agreement, contractions, compounds, word
// forms, punctuation and capitals. Whatever it cannot explain is left to the
// verifier, so the answer is conservative.
#include "core/text/Regex.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace NearVerbatim {
struct Token {
    QString text; // lower-cased word, or one ideograph
    Regex::Range range; // in the text it was cut from; split parts share it
    bool isHan = false;
    bool free = false; // may be dropped at no cost (transcript tokens only)
};

struct Alignment {
    int functionEdits = 0;
    int formEdits = 0;
    bool operator==(const Alignment&) const = default;
};

constexpr int maxFunctionEdits = 3;
constexpr int maxFormEdits = 3;
const QSet<QString>& functionWords();
const QSet<QString>& droppableWords();

bool matches(const QString& source, const QString& output);
std::vector<Token> tokens(const QString& text);
// Marks the free tokens (fillers, comma-framed "like", "you know,",
// stutters) of a transcript's tokens, looking at the transcript text.
void markFree(std::vector<Token>& tokens, const QString& text);
std::optional<Alignment> align(const std::vector<Token>& source, const std::vector<Token>& output);
// The possible stems of one word, for the comparison lemmas.
QSet<QString> stemSet(const QString& word);
// The same as a list, in which a stem may come twice: for a caller that
// gathers the stems of many words into one set.
QStringList stemWords(const QString& word);
}
